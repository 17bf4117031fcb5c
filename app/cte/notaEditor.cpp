#include <algorithm>
#include <string>

#include <QComboBox>
#include <QLineEdit>

#include "app/base/ArquivosEstacao.h"
#include "app/base/CamposDataSet.h"
#include "app/base/ExclusaoRegistro.h"
#include "app/base/FinanceiroCTe.h"
#include "app/base/GradeDados.h"
#include "app/base/IncluidoSemGravarCTe.h"
#include "app/base/JanelaEmpresas.h"
#include "app/base/PastasEmpresa.h"
#include "app/base/Prompter.h"
#include "app/base/RenumeracaoCTe.h"
#include "app/base/RotinasGerais.h"
#include "app/base/SeletoresCte.h"
#include "app/base/SituacaoCTe.h"
#include "app/base/TextoQt.h"
#include "app/cte/nota.h"
#include "app/cte/registro/ExclusaoCTe.h"
#include "app/dados/EmpresaConectada.h"
#include "app/dados/NumeracaoDocumentos.h"
#include "app/dados/module.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

// The CT-e editor's record operations: new record, locate, previous and next, delete, edit, and the number
// edit's handlers.

// The grid is detached while the record is made and attached again however the operation ends. The new row is
// posted at once, so that the number is taken; a failure after the transaction began drops the row and rolls
// the transaction back. When the link fails at the COMMIT, whether the record was stored is unknown: the records
// are read again, so that the window shows the one the server holds and never one it does not.
void Tfrmnota::BitBtn4Click() {
    TDataSet& nota = modulo_.DataSet("tblnota");
    TDataSet& itens = modulo_.DataSet("tblitensnota");
    cMunIni1.clear();
    xmun1.clear();
    ufmun1.clear();
    modeloItens->DefinirFonte(modulo_.DataSource("dtsvazio"));
    struct TReligarGrade {
        Tfrmnota& J;
        ~TReligarGrade() { J.modeloItens->DefinirFonte(J.Modulo().DataSource("dtsitensnota")); }
    } religar{*this};

    if (itens.Active()) itens.CheckBrowseMode();
    itens.Close();
    nota.Open();
    nota.CheckBrowseMode();
    nota.SetFiltered(false);
    PrepararContadores(modulo_.zconection_talvi);

    try {
        IncluirNota();
    } catch (const EResultadoIncerto&) {
        Tentar([&] {
            nota.Refresh();
            EditNotaFiscalChange();
            itens.Open();
        });
        throw;
    } catch (...) {
        Tentar([&] { itens.Open(); });  // nothing was stored: the record shown keeps its lines
        throw;
    }
    itens.Open();
}

namespace {

// A value a new CT-e takes from the company's row or nota.ini: its record column, where the clerk changes it for the
// next CT-e, the CT-e window's box that shows it, and the value.
struct TPadraoNovoCte {
    const char* Coluna;
    std::string Origem;
    const char* Caixa;
    std::string Valor;
};

bool Cabe(TDataSet& Nota, const TPadraoNovoCte& P) { return Cabivel(Nota, P.Coluna, P.Valor) == P.Valor; }

// Why the record cannot take the value: the CT-e carries it, so it is never cut.
std::string NaoCabe(TDataSet& Nota, const TPadraoNovoCte& P) {
    return P.Origem + ": \"" + P.Valor + "\" tem " + std::to_string(Utf8Length(P.Valor)) + " caracteres, e a caixa \"" +
           P.Caixa + "\" do CT-e aceita no máximo " + std::to_string(Nota.FieldByName(P.Coluna).Def().Tamanho);
}

}  // namespace

// The company's vehicle values go into the record whole or not at all: one its column cannot take is left empty, and
// the clerk is told once, after the record is stored. The series also numbers the record: one its column cannot take
// refuses the new CT-e before a number is taken. The nature goes whole, as the nature box shows it, or not at all.
void Tfrmnota::IncluirNota() {
    TDataSet& nota = modulo_.DataSet("tblnota");
    LerEmpresaConectada(modulo_);
    const TIniEstacao ini(TArquivoEstacao::Nota);
    const TPadraoNovoCte serie{"Serie", "SERIE de nota.ini", "Serie",
                               ini.Ler(chave::SERIE, DBEdit3->text().toStdString())};
    if (!Cabe(nota, serie))
        throw EROZuException(NaoCabe(nota, serie) +
                             ": nenhum CT-e foi incluído e nenhum número foi usado. Corrija SERIE em nota.ini e tente "
                             "de novo.");
    const auto daEmpresa = [](const char* Caixa) {
        return "a caixa \"" + std::string(Caixa) + "\" da janela " + TituloJanelaEmpresas;
    };
    const TPadraoNovoCte padroes[] = {
        {"NaturezaOp", "NATOP de nota.ini", "NaturezaOp", ini.Ler(chave::NATOP)},
        {"PlacaVeiculo", daEmpresa("Cpf"), "PlacaVeiculo", CampoEmpresa("Cpf")},
        {"UFveiculo", daEmpresa("Filial"), "UF", CampoEmpresa("Filial")},
    };
    std::string numero;
    std::string naoCabem;
    EmTransacao(modulo_.zconection_talvi, [&] {
        naoCabem.clear();
        try {
            nota.Append();
            // Taken with the counter locked until the record is stored: another workstation waits for it.
            const TNumeroAlocado alocado =
                AlocarNumero(modulo_.zconection_talvi, TDocumentoProprio::CTe, serie.Valor, CampoEmpresa("CNPJ"));
            numero = std::to_string(alocado.Numero);
            Texto(nota, "NotaFiscal", numero);
            for (const std::string& pulado : alocado.Pulados) RegistrarAcao(pulado, "");
            RegistrarAcao("CTE Incluido ", numero);
            Texto(nota, "Campo5", CampoEmpresa("Nome"));
            Texto(nota, "Campo2", CampoEmpresa("AIDF"));
            Edit1->setText(Q(numero));
            Texto(nota, "Serie", serie.Valor);
            nota.FieldByName("DataEmissao").SetAsDateTime(Date());
            nota.FieldByName("DataSaidaEntrada").SetAsDateTime(Date());
            Texto(nota, "PRedBC", "AGUARDANDO");
            Texto(nota, "OP4", "57");
            Texto(nota, "Saida", "X");
            Texto(nota, "Entrada", "");
            Texto(nota, "CODPAIS", "1058");
            Texto(nota, "PAIS", "Brasil");
            if (regime == "PRESUMIDO") Texto(nota, "Simplesnacional", "0");
            if (regime == "SIMPLES") Texto(nota, "Simplesnacional", "1");
            for (const TPadraoNovoCte& p : padroes) {
                if (Cabe(nota, p))
                    Texto(nota, p.Coluna, p.Valor);
                else
                    naoCabem += "\n- " + NaoCabe(nota, p) + ". Corrija " + p.Origem +
                                " para os próximos CT-e e preencha a caixa \"" + p.Caixa + "\" deste.";
            }
            BitBtn18Click();
            Texto(nota, "REPRES_PED", DBComboBox2->itemText(0).toStdString());
            Texto(nota, "tipopag", DBComboBox5->itemText(0).toStdString());
            Texto(nota, "CondicaoPag", "A VISTA");
            nota.Post();
        } catch (...) {
            nota.Cancel();
            throw;
        }
    });
    MarcarIncluidoSemGravarCTe(nota);
    if (!naoCabem.empty())
        Prompter().Mensagem("O CT-e " + numero + " foi incluído sem estes valores, que não cabem nele:" + naoCabem);
}

void Tfrmnota::BtIncluirClick() {
    TDataSet& nota = modulo_.DataSet("tblnota");
    EmTransacao(modulo_.zconection_talvi, [&] {
        try {
            nota.CheckBrowseMode();
        } catch (const std::exception&) {
        }
    });
    nota.Open();
    modulo_.DataSet("tblitensnota").Open();
    nota.SetFiltered(false);
    nota.Last();
    Seletores().ListaCtes->Mostrar(EdicaoCte());
}

namespace {

// What is typed is stored before the record moves, the line first, while the record it belongs to is the one shown:
// its write decides from that record (VigiarGravacoesCTe). A write the record's state refuses drops what was typed,
// the clerk told so under the button's caption, and the move goes on; another failure leaves the window on it.
void Navegar(Tfrmnota& J, bool Proximo, const char* Botao) {
    TDataSet& nota = J.Modulo().DataSet("tblnota");
    TDataSet& itens = J.Modulo().DataSet("tblitensnota");
    nota.Open();
    itens.Open();
    std::string recusa;
    try {
        itens.CheckBrowseMode();
        nota.CheckBrowseMode();
    } catch (const EGravacaoRecusada& Recusa) {
        DescartarELerDeNovo({&itens});
        recusa = std::string(Botao) + ": " + Recusa.what();
    }
    const std::string antes = nota.FieldByName("NotaFiscal").AsString();
    if (Proximo)
        nota.Next();
    else
        nota.Prior();
    const std::string numero = nota.FieldByName("NotaFiscal").AsString();
    J.Edit1->setText(Q(numero));
    J.combobox1->setEditText(Q(nota.FieldByName("NaturezaOp").AsString()));
    J.RegistrarAcao("Usando CTE ", numero);
    if (recusa.empty()) return;
    Prompter().Erro(recusa + (numero == antes ? " A janela continua no CT-e " : " A janela passou ao CT-e ") + numero +
                    ".");
}

}  // namespace

void Tfrmnota::BitBtn5Click() { Navegar(*this, false, "CTE Anterior"); }

void Tfrmnota::BitBtn3Click() { Navegar(*this, true, "Proxima CTE"); }

// The lines (those the clerk ticks as the record's while another record holds its number), the movement and its open
// instalments go with the record in one transaction, as the server holds them; settled instalments stay. The record
// deleted is the one shown, found by its key (ExcluirRegistro); after a failure the window stays on it. A record the
// server holds as sent is refused, whatever the window showed.
void Tfrmnota::BtExcluirClick() {
    TDataSet& nota = modulo_.DataSet("tblnota");
    TDataSet& itens = modulo_.DataSet("tblitensnota");
    nota.Open();
    itens.Open();
    const std::string numero = nota.FieldByName("NotaFiscal").AsString();
    if (!Prompter().Confirmar("Tem Certeza Que Deseja Excluir o CTE " + numero + "?")) return;
    // While another record holds the number, the clerk says which of its lines go with this one.
    const std::optional<TLinhasDoRegistro> linhas =
        PerguntarLinhasDoRegistro(nota, "", PastasEmpresa(BancoEmpresa()).CTe);
    try {
        if (!ExcluirCTeNaoEnviado(modulo_, AmbienteEscolhido(), nota, {&itens},
                                  [&] { ApagarRegistroCTe(nota, itens, linhas); })) {
            RegistrarAcao("Tentou excluir CTE  ", numero, "Tentou excluir CTE ");
            return;
        }
    } catch (...) {
        if (nota.Active() && !nota.IsEmpty()) Edit1->setText(Q(nota.FieldByName("NotaFiscal").AsString()));
        throw;
    }
    RelerFinanceiro(DataSetsFinanceiro(modulo_));
    RegistrarAcao("CTE Apagado ", numero);
    nota.SetFiltered(false);
    try {
        nota.CheckBrowseMode();
    } catch (const std::exception&) {
    }
    Edit1->setText(Q(std::to_string(nota.FieldByName("NotaFiscal").AsInteger())));
}

// Only a record and a line that exist are put into editing: editing an empty dataset would add a blank row.
void Tfrmnota::BitBtn23Click() {
    TDataSet& nota = modulo_.DataSet("tblnota");
    TDataSet& itens = modulo_.DataSet("tblitensnota");
    EmTransacao(modulo_.zconection_talvi, [&] {
        for (TDataSet* ds : {&nota, &itens})
            if (ds->Active() && !ds->IsEmpty()) ds->Edit();
    });
    RegistrarAcao("Editando CTE ", nota.Active() ? nota.FieldByName("NotaFiscal").AsString() : std::string());
}

void Tfrmnota::EditNotaFiscalChange() {
    TDataSet& nota = modulo_.DataSet("tblnota");
    Edit1->setText(nota.Active() ? Q(nota.FieldByName("NotaFiscal").AsString()) : QString());
}

// Without records open there are no lines to read. The box then shows the number as it will be stored ("7" for "07"
// typed, the record's own number for one of its value). A stored record keeps showing its own lines while another
// number is typed over its own (its save carries them to it, RenumerarCTe); otherwise those of the number now in the
// record.
void Tfrmnota::EditNotaFiscalExit() {
    TDataSet& nota = modulo_.DataSet("tblnota");
    if (!nota.Active()) return;
    AcertarNumeroDigitado(nota);
    if (RenumeracaoDigitada(nota)) return;
    TDataSet& itens = modulo_.DataSet("tblitensnota");
    itens.Close();
    itens.Open();
}
