// The payables and receivables window's handlers: the queries with their totals and printouts, the typed
// filters and the row operations.

#include <QDateEdit>
#include <QImage>
#include <QLineEdit>

#include "app/backoffice/financeiro/CONSULTA1.h"
#include "app/backoffice/financeiro/ConsultasLancamento.h"
#include "app/backoffice/financeiro/ReciboMensalidade.h"
#include "app/backoffice/financeiro/RelatorioLancamentos.h"
#include "app/base/ExclusaoRegistro.h"
#include "app/base/Prompter.h"
#include "app/base/TravasFinanceiro.h"
#include "app/dados/module.h"
#include "platform/db/ConexaoBanco.h"
#include "platform/db/DataSet.h"
#include "platform/report/Relatorio.h"
#include "platform/report/ServicoImpressao.h"
#include "platform/report/TabelaMemoria.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Pastas.h"

namespace {

// Goes through TDateTime so that the date comes out in the same system short format as the rest of
// the program, not in Qt's own.
std::string DataCurta(QDate Data) { return DataCurtaSistema(EncodeDate(Data.year(), Data.month(), Data.day())); }

// A closed or empty dataset gives an empty string, so a company without a record leaves blank
// lines on the receipt instead of stopping the printout.
std::string Texto(TDataSet& D, const char* Campo) {
    return D.Active() && !D.IsEmpty() ? D.FieldByName(Campo).AsString() : std::string();
}

// The company's dataset is opened on first use and left open for the next receipt. The values fill
// TEmpresaRecibo by position, so their order here has to follow the order of its fields.
TEmpresaRecibo EmpresaAtual(Tfrmmodule& Modulo) {
    TDataSet& empresa = Modulo.DataSet("qempresamatriz");
    if (!empresa.Active()) empresa.Open();
    return {Texto(empresa, "CNPJ"),   Texto(empresa, "InscEstadual"), Texto(empresa, "Endereco"),
            Texto(empresa, "Num"),    Texto(empresa, "Bairro"),       Texto(empresa, "Cidade"),
            Texto(empresa, "Estado"), Texto(empresa, "Telefone")};
}

// The installation's logo, as the main window shows it; a missing or unreadable file gives no picture.
QImage Logo() { return QImage(QString::fromStdString(PastaInstalacao() + "/LOGO.jpg")); }

void Visualizar(TRelatorio& Relatorio) {
    TTrabalhoImpressao trabalho;
    trabalho.Nome = Relatorio.Titulo;
    trabalho.TituloPreview = Relatorio.TituloPreview;
    trabalho.SalvarPDF = true;
    ServicoImpressao().Visualizar(Relatorio.Preparar(), trabalho);
}

}  // namespace

// Every query and typed filter reaches the grid through here. A row still in edit is settled while
// the old statement is open, because closing the list and changing its SQL takes that row away.
// Valores needs one value for each "?" of Sql, in text order.
void TFRMCONSULTA1::TrocarLista(const std::string& Sql, std::vector<QVariant> Valores) {
    TQuery& lista = modulo_.Query("QLANCPAG");
    LerDeNovoSeExcluido({&lista}, [&] { lista.CheckBrowseMode(); });
    lista.Close();
    lista.SetSQL(Sql, std::move(Valores));
    lista.Open();
}

// Runs one button's row of the query table: the list is changed first, the title and totals are
// worked out from it, and the printout comes last because it shows both. A failure at one step
// skips the ones after it.
void TFRMCONSULTA1::Consultar(const std::string& Botao) {
    ExecutarMostrandoErro([&] {
        const TConsultaLancamento& consulta = ConsultaLancamento(Botao);
        // The values are counted from the statement itself, so "btnTodos", which has no "?", gets
        // none and ignores the two date fields.
        TrocarLista(consulta.Sql, DatasDaConsulta(consulta.Sql, dtInicial->date(), dtFinal->date()));
        if (consulta.Titulo) {
            titulo_ = consulta.Titulo;
            // The table's title already ends in "entre ", so the dates complete it as "Contas
            // pagas e Recebidas entre <first> e <second>".
            if (consulta.TituloComDatas) titulo_ += DataCurta(dtInicial->date()) + " e " + DataCurta(dtFinal->date());
        }
        TTotaisLancamento totais;
        if (consulta.Totais) {
            TDataSet& lista = Lista();
            // The walk moves the cursor that the grid shows, so the bound controls are held still
            // meanwhile, and the list is left on its first row.
            lista.DisableControls();
            for (lista.First(); !lista.Eof(); lista.Next()) SomarParcela(totais, *consulta.Totais, lista);
            lista.First();
            lista.EnableControls();
            GravarTotais(totais);
        }
        if (consulta.Impresso != TImpressoConsulta::Nenhum) Imprimir(consulta, totais);
    });
}

// Replaces the contents of saldo with a single row. The delete and the insert share a transaction,
// so a failed insert does not leave the table without totals. A list with 500 in and 200 out
// stores 500, 200 and 300.
void TFRMCONSULTA1::GravarTotais(const TTotaisLancamento& Totais) {
    TDataSet& saldo = modulo_.DataSet("tblsaldo");
    saldo.CheckBrowseMode();
    TConexaoBanco& conexao = saldo.Conexao();
    EmTransacao(conexao, [&] {
        conexao.Executar("DELETE FROM saldo");
        conexao.Executar("INSERT INTO saldo (Entradas, Saidas, VALOR) VALUES (?, ?, ?)",
                         {Totais.Entradas, Totais.Saidas, Totais.Valor()});
    });
    // The row was written by direct SQL, which the open dataset knows nothing of; only reading it
    // again brings the new totals to the window.
    saldo.Close();
    saldo.Open();
}

// Copies the list's rows to a memory table and builds the report from that copy, so the list can
// go back to its first row before the preview opens.
void TFRMCONSULTA1::Imprimir(const TConsultaLancamento& Consulta, const TTotaisLancamento& Totais) {
    TTabelaMemoria linhas;
    ColunasLancamento(linhas);
    TDataSet& lista = Lista();
    lista.DisableControls();
    for (lista.First(); !lista.Eof(); lista.Next()) AcrescentarLancamento(linhas, lista);
    lista.First();
    lista.EnableControls();
    TRelatorio relatorio;
    // Receipts take the company's data and the logo. The other printouts take the title and
    // totals; the receipts query has no totals rule, so its Totais would be zeros here.
    if (Consulta.Impresso == TImpressoConsulta::Recibos)
        MontarReciboMensalidade(relatorio, linhas, EmpresaAtual(modulo_), Logo());
    else
        MontarRelatorioLancamentos(relatorio, linhas, Consulta.Impresso, titulo_, Totais);
    Visualizar(relatorio);
}

// The text is bound as the whole LIKE pattern: "12" finds only the number 12, while "12%" finds
// those that start with 12.
void TFRMCONSULTA1::FiltrarMovimento() {
    ExecutarMostrandoErro([this] { TrocarLista(SqlFiltroMovimento, {edtFiltroLancamento->text()}); });
}

void TFRMCONSULTA1::FiltrarNome() {
    ExecutarMostrandoErro([this] { TrocarLista(SqlFiltroNome, {edtFiltroNome->text()}); });
}

// The flag decides the state: Entrada "1" gives RECEBIDA and is looked at first, then Saida "1"
// gives PAGA. A row with neither is left untouched. These words must stay the same as those in the
// query table, which selects and sums settled rows by them.
void TFRMCONSULTA1::Quitar() {
    ExecutarMostrandoErro([this] {
        TDataSet& lista = Lista();
        if (!lista.Active() || lista.IsEmpty()) return;
        const char* estado = lista.FieldByName("Entrada").AsString() == "1" ? "RECEBIDA"
                             : lista.FieldByName("Saida").AsString() == "1" ? "PAGA"
                                                                            : nullptr;
        if (!estado) return;
        // A whole instalment settled leaves the movement's instalments to the CT-e's stores as they were.
        const TEscritaSemTomarParcelas inteira;
        LerDeNovoSeExcluido({&lista}, [&] {
            lista.Edit();
            lista.FieldByName("Quitado").SetAsString(estado);
            lista.Post();
        });
    });
}

void TFRMCONSULTA1::Deletar() {
    ExecutarMostrandoErro([this] {
        TDataSet& lista = Lista();
        if (!lista.Active() || lista.IsEmpty()) return;
        // The question's text is taken from the row before the deletion, while the cursor still
        // stands on it.
        const TRegistroMostrado parcela{"A PARCELA " + lista.FieldByName("Documento").AsString(), true};
        LerDeNovoSeExcluido({&lista}, [&] { ExcluirRegistro(lista, parcela, {}, [&] { lista.Delete(); }); });
    });
}

void TFRMCONSULTA1::AtualizarTotais() {
    ExecutarMostrandoErro([this] {
        TDataSet& saldo = modulo_.DataSet("tblsaldo");
        // A pending edit is dropped, not stored, so that the reread shows the totals the table
        // holds.
        if (saldo.Editando()) saldo.Cancel();
        saldo.Close();
        saldo.Open();
    });
}

// Switches the row between IMPRIMIR, which the receipts query selects, and IMPRESSO, which it
// leaves out. Any other value, blank included, becomes IMPRESSO. The change stays in the row's
// edit; the next query settles it in TrocarLista before reading.
void TFRMCONSULTA1::TrocarMarcaRecibo() {
    ExecutarMostrandoErro([this] {
        TDataSet& lista = Lista();
        if (!lista.Active() || lista.IsEmpty()) return;
        const bool impresso = lista.FieldByName("Especie").AsString() == "IMPRESSO";
        if (!lista.Editando()) lista.Edit();
        lista.FieldByName("Especie").SetAsString(impresso ? "IMPRIMIR" : "IMPRESSO");
    });
}

void TFRMCONSULTA1::Recibos() {
    // The reminder comes before the query because the receipts are chosen by DataVENCIMENTO
    // between the window's two dates, not by issue date.
    Prompter().Mensagem("a data valida é a data de vencimento");
    Consultar("actRecibos");
}
