// The maintenance buttons of the SINTEGRA window: rows and lines checked, deleted, stored and zeroed, the item
// list emptied, and the help on a missing type 50 record.

#include <QPlainTextEdit>

#include "app/backoffice/sintegra/SINTEGRA.h"
#include "app/base/ExclusaoRegistro.h"
#include "app/base/Prompter.h"
#include "app/dados/module.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"

namespace {

bool Vazio(TDataSet& D, const char* Campo) { return D.FieldByName(Campo).AsString().empty(); }

// Stores what a dataset holds in memory when its updates wait for ApplyUpdates.
void Aplicar(TDataSet& D) {
    if (D.CachedUpdates()) D.ApplyUpdates();
}

// The item shown, alone, in a transaction of its own: after a failure the list stays on it.
void ExcluirItem(TDataSet& Itens) {
    ExcluirRegistro(Itens, {"O ITEM " + Itens.FieldByName("ITEM").AsString()}, {}, [&] {
        Itens.Delete();
        Aplicar(Itens);
    });
}

// A failed step leaves the datasets as the database has them.
void Reler(std::initializer_list<TDataSet*> DataSets) {
    for (TDataSet* d : DataSets) try {
            if (d->Editando()) d->Cancel();
            if (d->CachedUpdates()) d->CancelUpdates();
            if (d->Active()) d->Refresh();
        } catch (const std::exception&) {
        }
}

}  // namespace

void TFRMSINTEGRA::VerificarNotasIncorretas() {
    auto& notas = modulo_.Query("qnotassai");
    notas.Close();
    notas.SetSQL("SELECT * FROM notassai");
    notas.Open();
    Memo1->clear();
    // A deleted row's follower becomes the current row, so the scan only moves on past a good one.
    notas.First();
    while (!notas.Eof()) {
        if (Vazio(notas, "Cnpj/Cpf") || Vazio(notas, "RazaoSocial")) {
            LinhaMemo("NF SEM EMIT/DEST " + notas.FieldByName("NotaFiscal").AsString());
            notas.Delete();
            Aplicar(notas);
        } else {
            notas.Next();
        }
    }
}

void TFRMSINTEGRA::ExcluirApenasNF() {
    TDataSet& notas = Notas();
    ExcluirRegistro(notas, notas.NomeDoAtual(), {}, [&] {
        notas.Delete();
        Aplicar(notas);
    });
}

// The lines and the record go together or not at all.
void TFRMSINTEGRA::ExcluirNFComItens() {
    TDataSet& nota = DS("tblnota");
    TDataSet& itens = DS("tblitensnota");
    ExcluirRegistro(nota, {"A NF " + nota.FieldByName("NotaFiscal").AsString(), true}, {&itens}, [&] {
        while (!itens.IsEmpty()) itens.Delete();
        Aplicar(itens);
        nota.Delete();
        Aplicar(nota);
    });
    if (Notas().Active()) Notas().Refresh();
}

void TFRMSINTEGRA::ExcluirItemNF() { ExcluirItem(DS("tblitensnota")); }

void TFRMSINTEGRA::GravarDados() {
    for (TDataSet* d : {&DS("tblitensnota"), &Notas()}) {
        d->CheckBrowseMode();
        Aplicar(*d);
        d->Refresh();
    }
}

// Only the lines of the selection's rows are zeroed; the rows and lines change in one transaction.
void TFRMSINTEGRA::ZerarAliquotas() {
    TDataSet& notas = Notas();
    TConexaoBanco& conexao = modulo_.zconection_talvi;
    LinhaMemo("INICIANDO REGISTRO TIPO 50 SAIDAS");
    try {
        EmTransacao(conexao, [&] {
            for (notas.First(); !notas.Eof(); notas.Next()) {
                notas.Edit();
                notas.FieldByName("ALIQICMS").SetAsString("0");
                notas.FieldByName("ValorICMS").SetAsFloat(0);
                notas.FieldByName("BaseCalcICMS").SetAsFloat(0);
                notas.Post();
                conexao.Executar("UPDATE itensnota SET AliqICMS = '0', Valoricms = 0, Basecalc = 0 WHERE NumNota = ?",
                                 {notas.FieldByName("NotaFiscal").Value()});
            }
            Aplicar(notas);
        });
    } catch (...) {
        Reler({&notas});
        throw;
    }
    TDataSet& linhas = DS("tblqitensnotassai");
    if (linhas.Active()) linhas.Refresh();
    Prompter().Mensagem("Todas as Aliquotas form zeradas");
}

void TFRMSINTEGRA::LimparItens() {
    TDataSet& itens = DS("tblitenssintegra");
    while (!itens.IsEmpty()) itens.Delete();
    Aplicar(itens);
}

void TFRMSINTEGRA::ApagarAtual() { ExcluirItem(DS("tblitenssintegra")); }

void TFRMSINTEGRA::RegistroInexistente() {
    for (const char* texto : {
             "Por que o Validador informa que não existe um Registro Tipo 50 correspondente?Pode estar acontecendo "
             "uma das situações abaixo:",
             "a) - O registro tipo 50 existe, mas os campos comuns aos dois tipos de registros (CGC/MF,Modelo, Série, "
             "Subsérie, Número da NF, CFOP e Aliq. De Icms), não foram informados exatamente da mesma forma no "
             "registro tipo 50 e no registro tipo 54.",
             "b) - O Registro tipo 50 realmente não existe. Neste caso deve ser informado o Registro 50 "
             "correspondente.",
         })
        Prompter().Mensagem(texto);
}

void TFRMSINTEGRA::FecharArqLog() { Prompter().Erro("Nenhum arquivo de log está aberto para ser fechado."); }
