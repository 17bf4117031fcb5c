// The CT-e reports window: per-contact PDF files, the contacts list, the references listing and the stock recount.

#include <cmath>

#include <QDateEdit>
#include <QLineEdit>
#include <QProgressBar>

#include "app/backoffice/relatorios/RELNOTAS.h"
#include "app/backoffice/relatorios/RelatoriosNotas.h"
#include "app/base/CamposDataSet.h"
#include "app/base/Prompter.h"
#include "app/dados/module.h"
#include "platform/report/FiltroPDF.h"
#include "platform/report/Relatorio.h"
#include "platform/report/TabelaMemoria.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/TextUtil.h"

namespace {

int Arredondado(double Quantidade) { return static_cast<int>(std::nearbyint(Quantidade)); }

// A contact's name as part of a file name: folder separators and control characters become "_", so that the
// file stays in its folder; blanks and accents stay.
std::string NomeDeContatoEmArquivo(std::string Nome) {
    for (char& c : Nome)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 32 || c == 127) c = '_';
    return Nome;
}

// The contacts list's row whose Nome is exactly Nome (an empty name matches the reset row).
bool AcharContato(TDataSet& Contatos, const std::string& Nome) {
    for (Contatos.First(); !Contatos.Eof(); Contatos.Next())
        if (Contatos.FieldByName("Nome").AsString() == Nome) return true;
    return false;
}

}  // namespace

void TFRMRELNOTAS::GravarPdfContato(TLayoutNotas Layout, const char* Tipo) {
    EsvaziarTabela("tblsaldo");
    SelecionarContatoDoPeriodo(UpperCase(Edit2->text().toStdString()), "dataemissao");
    const int pares = ContarPares();
    Edit1->setText(QString::number(pares));
    const std::string contato = DS("tblrep").FieldByName("Nome").AsString();
    TTabelaMemoria linhas;
    ColunasRelatorioNotas(linhas);
    if (Layout == TLayoutNotas::rlreportporcontato1) ListarSelecao(linhas, true);
    TRelatorio relatorio;
    MontarRelatorioNotas(relatorio, Layout, linhas, {.Contato = contato, .Pares = pares});
    TFiltroPDF pdf;
    pdf.NomeArquivo = PastaDoPrograma() + "/" + NomeDeContatoEmArquivo(contato) + " " + Tipo + " " +
                      D1->date().toString("dd-MM-yyyy").toStdString() + ".PDF";
    pdf.Gravar(relatorio.Preparar());
}

void TFRMRELNOTAS::PdfDetalhado() { GravarPdfContato(TLayoutNotas::rlreportporcontato1, "DETALHADO"); }
void TFRMRELNOTAS::PdfSimples() { GravarPdfContato(TLayoutNotas::RLReportporcontatosimples, "SIMPLES"); }

void TFRMRELNOTAS::TodosPdf(void (TFRMRELNOTAS::*Pdf)()) {
    TDataSet& contatos = Atualizada("tblrep");
    for (contatos.First(); !contatos.Eof(); contatos.Next()) {
        Edit2->setText(QString::fromStdString(contatos.FieldByName("Nome").AsString()));
        (this->*Pdf)();
    }
    Prompter().Mensagem("CONCLUIDO COM SUCESSO");
}

void TFRMRELNOTAS::TodosPdfDetalhados() { TodosPdf(&TFRMRELNOTAS::PdfDetalhado); }
void TFRMRELNOTAS::TodosPdfSimples() { TodosPdf(&TFRMRELNOTAS::PdfSimples); }

// Numbers are the table's key: a new contact takes the highest number + 1.
void TFRMRELNOTAS::RegistrarContatos() {
    TDataSet& contatos = DS("tblrep");
    contatos.First();
    if (contatos.IsEmpty() || contatos.FieldByName("Numero").IsNull()) {
        EditarOuIniciar(contatos);
        contatos.FieldByName("Numero").SetAsFloat(0);
        if (contatos.FieldByName("Nome").IsNull()) contatos.FieldByName("Nome").SetAsString("");
        contatos.Post();
    }
    double maior = 0;
    for (contatos.First(); !contatos.Eof(); contatos.Next())
        maior = std::max(maior, contatos.FieldByName("Numero").AsFloat());
    TDataSet& notas = Notas();
    for (notas.First(); !notas.Eof(); notas.Next()) {
        Progresso(25);
        // As the contact's name holds it, so that a contact listed before is found again.
        const std::string nome = Cabivel(contatos, "Nome", UpperCase(notas.FieldByName("Recebedor").AsString()));
        if (AcharContato(contatos, nome)) continue;
        contatos.Append();
        contatos.FieldByName("Numero").SetAsFloat(++maior);
        contatos.FieldByName("Nome").SetAsString(nome);
        contatos.Post();
        Progresso(30);
    }
    notas.First();
    contatos.First();
}

void TFRMRELNOTAS::RecarregarRepresentantes() {
    Progresso(1);
    try {
        EsvaziarTabela("tblrep");
        Progresso(2);
        SelecionarPeriodo("", {}, "dataemissao ");
    } catch (const std::exception&) {
        Prompter().Mensagem("ERRO FILTRANDO AS NOTAS");
    }
    Progresso(10);
    try {
        RegistrarContatos();
    } catch (const std::exception&) {
        Prompter().Mensagem("erro cadastrando representantes");
    }
    Progresso(100);
}

void TFRMRELNOTAS::LimparRepresentantes() { EsvaziarTabela("tblrep"); }

void TFRMRELNOTAS::TotalPorReferencias() {
    EsvaziarTabela("tblsaldo");
    EsvaziarTabela("tblitensref");
    Atualizada("tblrep");
    SelecionarPeriodo("", {}, "dataemissao ");
    TDataSet& notas = Notas();
    TDataSet& referencias = DS("tblitensref");
    double total = 0;
    for (notas.First(); !notas.Eof(); notas.Next()) {
        total += notas.FieldByName("ValorTotalNOTA").AsFloat();
        for (TDataSet& linhas = LinhasDaNota(); !linhas.Eof(); linhas.Next()) {
            const auto valor = [&linhas](const char* Campo) { return linhas.FieldByName(Campo).AsFloat(); };
            // As the total's code holds it, so that the lines of one code meet in one total.
            const std::string codigo = Cabivel(referencias, "CodBarra", linhas.FieldByName("CodBarra").AsString());
            if (referencias.Locate("CodBarra", {QString::fromStdString(codigo)})) {
                referencias.Edit();
                referencias.FieldByName("Qte").SetAsFloat(Arredondado(referencias.FieldByName("Qte").AsFloat()) +
                                                          Arredondado(valor("Qte")));
                for (const char* campo : {"ValorTotal", "Basecalc", "Valoricms"})
                    ValorMonetario(referencias, campo, referencias.FieldByName(campo).AsFloat() + valor(campo));
            } else {
                referencias.Append();
                referencias.FieldByName("NumNota").SetAsString(notas.FieldByName("NotaFiscal").AsString());
                referencias.FieldByName("CodBarra").SetAsString(codigo);
                // Copies of the line's texts, which its columns hold wider (a CT-e line's product in Unid).
                for (const char* coluna : {"Descprod", "Unid"})
                    TextoCabivel(referencias, coluna, Campo(linhas, coluna));
                for (const char* campo : {"Qte", "ValorUnit", "ValorTotal", "Basecalc", "Valoricms"})
                    referencias.FieldByName(campo).SetAsFloat(valor(campo));
            }
            referencias.Post();
        }
    }
    int pares = 0;
    TTabelaMemoria linhas;
    ColunasRelatorioNotas(linhas);
    for (referencias.First(); !referencias.Eof(); referencias.Next()) {
        pares += Arredondado(referencias.FieldByName("Qte").AsFloat());
        IncluirLinha(linhas, {.Produto = referencias.FieldByName("Descprod").AsString(),
                              .Unid = referencias.FieldByName("Unid").AsString(),
                              .Qte = referencias.FieldByName("Qte").AsFloat(),
                              .ValorTotal = referencias.FieldByName("ValorTotal").AsFloat(),
                              .Icms = referencias.FieldByName("Valoricms").AsFloat()});
    }
    Edit1->setText(QString::number(pares));
    Visualizar(TLayoutNotas::rlreffaturadas, linhas,
               {.Pares = pares, .ValorTotal = "R$ " + DecimalParaTextoSistema(total)});
}

// Entries add the line's quantity to the stock row of its code, exits take it away; codes without a row are passed
// over. The stock is not reset first: every run applies the period once more.
void TFRMRELNOTAS::CalcularEstoque() {
    Atualizada("tblrep");
    SelecionarPeriodo("", {}, "dataemissao ");
    TDataSet& estoque = Atualizada("tblestoque");
    TDataSet& notas = Notas();
    for (notas.First(); !notas.Eof(); notas.Next()) {
        const bool entrada = notas.FieldByName("Entrada").AsString() == "X";
        const bool saida = notas.FieldByName("Saida").AsString() == "X";
        if (entrada == saida) continue;
        for (TDataSet& linhas = LinhasDaNota(); !linhas.Eof(); linhas.Next()) {
            if (!estoque.Locate("CodBarra", {QString::fromStdString(linhas.FieldByName("CodBarra").AsString())}))
                continue;
            const double qte = linhas.FieldByName("Qte").AsFloat();
            const double atual = TextoParaDecimalSistema(estoque.FieldByName("QtdDefault").AsString());
            estoque.Edit();
            // With the decimals the column shows; a whole part that does not fit is refused by the column.
            const double nova = entrada ? atual + qte : atual - qte;
            Texto(estoque, "QtdDefault",
                  NumeroCabivel(estoque, "QtdDefault", nova).value_or(DecimalParaTextoSistema(nova)));
            estoque.Post();
        }
    }
    notas.First();
}
