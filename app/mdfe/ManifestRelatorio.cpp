/*
 * Runs one of six listings of the table `manifestacao` and previews it as a printed report. The
 * listing's entry in a constant table gives the statement, the values it takes and the name of the
 * grid source handed back to the caller. The rows go from the query into an in-memory table of
 * preformatted texts while their values are summed, and the bands are then built over that table
 * with the total already written in. The query is left open on its first row, and the report's
 * tables live only as long as the call.
 */
#include "app/mdfe/ManifestRelatorio.h"

#include <vector>

#include "app/base/ModeloRelatorio.h"
#include "app/base/Prompter.h"
#include "platform/db/DataSet.h"
#include "platform/report/DocumentoPreparado.h"
#include "platform/report/Relatorio.h"
#include "platform/report/ServicoImpressao.h"
#include "platform/report/TabelaMemoria.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/TextUtil.h"

namespace {

using enum TTipoBanda;
using enum TAlinhamento;
using modelo::TBandaModelo;

constexpr const char* TituloListagem = "RELATORIO";
constexpr const char* AvisoPorRazao =
    "Atenção: Só aapareceram nfs de entrada p/ este nome dentro das datas selecionadas";
// Millimetres, on all four sides; the bands' printable width is the page width less twice this.
constexpr double Margem = 10;

// One listing button: the grid source it leaves, its statement, and whether the statement takes the period and
// the name (in that order).
struct TListagem {
    TListagemManifest Listagem;
    const char* Fonte;
    const char* Sql;
    // These two flags must agree with the question marks in Sql: Periodo supplies the first two,
    // Razao the one after them.
    bool Periodo = false;
    bool Razao = false;
};
// clang-format off
const TListagem Listagens[] = {
    {TListagemManifest::Todos, "DTSMANIFEST",
     "SELECT * FROM manifestacao WHERE DtEMISSAO >= ? AND DtEMISSAO <= ? ORDER BY dtemissao", true},
    {TListagemManifest::PorNome, "dtsqmanifest", "SELECT * FROM manifestacao ORDER BY Razao"},
    {TListagemManifest::PorData, "dtsqmanifest", "SELECT * FROM manifestacao ORDER BY dtemissao"},
    {TListagemManifest::PorValor, "dtsqmanifest", "SELECT * FROM manifestacao ORDER BY valor_nf"},
    {TListagemManifest::PorChave, "dtsqmanifest", "SELECT * FROM manifestacao ORDER BY chave_acesso"},
    {TListagemManifest::PorRazao, "DTSMANIFEST",
     "SELECT * FROM manifestacao WHERE DtEMISSAO >= ? AND DtEMISSAO <= ? AND Razao = ? ORDER BY dtemissao", true,
     true},
};
// clang-format on

const TListagem& DaListagem(TListagemManifest Listagem) {
    // A listing absent from the table falls back to the first entry, the one by period.
    for (const TListagem& l : Listagens)
        if (l.Listagem == Listagem) return l;
    return Listagens[0];
}

// The memory table's columns and their widths in characters (the name as far as its line holds it).
constexpr struct {
    const char* Nome;
    int Caracteres;
} Colunas[] = {{"Cnpj", 30}, {"Razao", 70}, {"Data", 10}, {"Chave", 100}, {"Valor", 20}};

// Two decimals, a decimal comma and no thousands separator: 1234.5 gives "1234,50" and 0 gives
// "0,00".
std::string Valor(double V) { return FormatFloat("#####0.00", V, ','); }

// Built on the first call and shared by later reports, so it holds only placeholders: "{data}" and
// "{total}" are replaced for each report, and the names after "@" must match those in Colunas.
// Positions fit the 190 mm between the margins: lblData starts at 120 and is 70 wide, ending
// exactly at 190.
const std::vector<TBandaModelo>& Bandas() {
    static const std::vector<TBandaModelo> bandas = {
        {CabecalhoPagina,
         "Cabecalho",
         17,
         nullptr,
         ladoInferior,
         false,
         {{"lblTitulo", 0, 1, 100, TituloListagem, 14, true},
          {"lblData", 120, 2, 70, "{data}", 9, false, Direita},
          {"lblCnpj", 0, 11, 35, "Cnpj", 9, true},
          {"lblNome", 38, 11, 120, "Nome", 9, true},
          {"lblDataEmissao", 165, 11, 25, "Data", 9, true}}},
        {Detalhe,
         "Nota",
         11,
         nullptr,
         ladoSuperior | ladoInferior,
         false,
         {{"txtCnpj", 0, 1, 35, "@Cnpj", 9, true},
          {"txtRazao", 38, 1, 125, "@Razao", 9, true},
          {"txtData", 165, 1, 25, "@Data", 9, true},
          {"lblChave", 0, 6, 28, "Chave de Acesso"},
          {"txtChave", 29, 6, 95, "@Chave"},
          {"lblValor", 130, 6, 12, "Valor"},
          {"txtValor", 142, 6, 40, "@Valor", 9, false, Direita}}},
        {Resumo,
         "Total",
         12,
         nullptr,
         ladoSuperior,
         false,
         {{"lblTotal", 100, 3, 20, "Total", 12, true}, {"RLLabel7", 120, 2, 70, "{total}", 16, true, Direita}}},
    };
    return bandas;
}

}  // namespace

std::string TextoTotalManifest(double Soma) { return "R$ " + Valor(Soma); }

// Must run before the first IncluirManifest, which fills these columns by name.
void ColunasManifest(TTabelaMemoria& Linhas) {
    for (const auto& c : Colunas) Linhas.AdicionarColuna(c.Nome, c.Caracteres);
}

// The value is stored as formatted text, so a sum has to be taken from the numbers beforehand.
void IncluirManifest(TTabelaMemoria& Linhas, const TLinhaManifest& L) {
    Linhas.Append();
    Linhas.SetField("Cnpj", L.Cnpj);
    Linhas.SetField("Razao", L.Razao);
    Linhas.SetField("Data", L.Data);
    Linhas.SetField("Chave", L.Chave);
    Linhas.SetField("Valor", Valor(L.Valor));
    Linhas.Post();
}

// Relatorio keeps a pointer to Linhas, which must therefore outlive its preparation. Total is
// fixed into the band text here, so it must be final before the call.
void MontarRelatorioManifest(TRelatorio& Relatorio, TTabelaMemoria& Linhas, const std::string& Total) {
    Relatorio.Titulo = TituloListagem;
    Relatorio.TituloPreview = "Relatório das NF-e destinadas";
    Relatorio.LarguraPaginaMM = 210;
    Relatorio.AlturaPaginaMM = 297;
    Relatorio.MargemEsquerda = Relatorio.MargemDireita = Relatorio.MargemSuperior = Relatorio.MargemInferior = Margem;
    Relatorio.Tabela = &Linhas;
    const double largura = MilimetrosParaPixels(210 - 2 * Margem);
    const std::string data = DataCurtaSistema(Date());
    const auto fixo = [&](const std::string& Texto) {
        return StringReplace(StringReplace(Texto, "{data}", data), "{total}", Total);
    };
    for (const TBandaModelo& b : Bandas()) modelo::MontarBanda(Relatorio, b, largura, Linhas, fixo);
}

TResultadoListagemManifest ListarManifestacoes(TListagemManifest Listagem, TDataSet& Tabela, TQuery& Consulta,
                                               const TFiltroListagemManifest& Filtro) {
    const TListagem& l = DaListagem(Listagem);
    if (l.Razao) Prompter().Mensagem(AvisoPorRazao);
    // An edit under way is dealt with before the table closes; the reopening then gives its grid
    // fresh rows.
    Tabela.CheckBrowseMode();
    Tabela.Close();
    Tabela.Open();

    std::vector<QVariant> valores;
    // The order of the pushes is the order of the placeholders: initial date, final date, name.
    // Both dates are inclusive.
    if (l.Periodo) valores = {Filtro.Inicial, Filtro.Final};
    if (l.Razao) valores.push_back(QString::fromStdString(Filtro.Razao));
    Consulta.Close();
    Consulta.SetSQL(l.Sql, std::move(valores));
    Consulta.Open();

    TResultadoListagemManifest resultado{l.Fonte, 0, "", l.Razao};
    TTabelaMemoria linhas;
    ColunasManifest(linhas);
    for (Consulta.First(); !Consulta.Eof(); Consulta.Next()) {
        const auto campo = [&Consulta](const char* Nome) { return Consulta.FieldByName(Nome); };
        const double valor = campo("Valor_nf").AsFloat();
        resultado.Soma += valor;
        // A zero date prints as blank instead of as the calendar's day zero.
        const TDateTime emissao = campo("Dtemissao").AsDateTime();
        IncluirManifest(linhas, {campo("Cnpj_emitente").AsString(), campo("Razao").AsString(),
                                 emissao == 0 ? std::string() : DataCurtaSistema(emissao),
                                 campo("Chave_acesso").AsString(), valor});
    }
    // The loop ended past the last row; a grid showing this query starts again at the top.
    Consulta.First();
    // With no rows the sum stays 0, and the report is still previewed, with "R$ 0,00".
    resultado.Total = TextoTotalManifest(resultado.Soma);

    TRelatorio relatorio;
    MontarRelatorioManifest(relatorio, linhas, resultado.Total);
    TTrabalhoImpressao trabalho;
    trabalho.Nome = relatorio.Titulo;
    trabalho.TituloPreview = relatorio.TituloPreview;
    ServicoImpressao().Visualizar(relatorio.Preparar(), trabalho);
    return resultado;
}
