/*
 * Builds the printed list of CT-e with its closing totals, from a fixed page model and a table in
 * memory. The caller first creates the columns with ColunasRelacaoCtes, then adds one row per CT-e
 * with IncluirCteRelacionado, and last has MontarRelacaoCtes set up the page and its bands over
 * that table. Column values reach the page through texts starting with "@", while the driver, the
 * date and the totals replace marks in braces. The totals come ready from the caller; nothing here
 * adds them up from the rows.
 */
#include "app/backoffice/relatorios/RelacaoCtesMdfe.h"

#include <QDate>

#include "app/backoffice/comum/MoedaRetaguarda.h"
#include "app/backoffice/comum/TextoRetaguarda.h"
#include "app/base/ModeloRelatorio.h"
#include "platform/report/DocumentoPreparado.h"
#include "platform/report/Relatorio.h"
#include "platform/report/TabelaMemoria.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace {

using enum TTipoBanda;
using enum TAlinhamento;
using modelo::TBandaModelo;
using modelo::TPeca;

// In millimetres. The side margins leave 210 - 1 - 2 = 207 of the page width, and the rightmost
// pieces in Bandas end exactly there (txtCnpj at 180 + 27, txtUf at 191 + 16), so a change of
// margin means moving the pieces too.
constexpr double MargemEsquerda = 1, MargemSuperior = 1, MargemDireita = 2, MargemInferior = 1;
constexpr const char* TituloRelacao = "RELAÇÃO DE CTEs";

// The memory table's columns and their widths in characters.
constexpr struct {
    // The same name is repeated by the "@" texts in Bandas and by the fields set in
    // IncluirCteRelacionado; a rename has to reach all three places.
    const char* Nome;
    int Caracteres;
} ColunasRelacao[] = {
    {"NotaFiscal", 20}, {"Nfe", 50},         {"Remetente", 60}, {"CnpjRemetente", 20}, {"Destinatario", 200},
    {"CnpjDest", 18},   {"DataEmissao", 10}, {"Frete", 30},     {"Carga", 30},         {"PesoBruto", 10},
    {"Volumes", 6},     {"Destino", 40},     {"Uf", 5},
};

// Captions bold, values plain, 8 points.
TPeca Cabeca(const char* Nome, double X, double Y, double Largura, const char* Texto) {
    // The last two values are the size in points and bold.
    return {Nome, X, Y, Largura, Texto, 8, true};
}
// Coluna is given with its leading "@". Text goes to the left unless the caller says otherwise, as
// the two money columns do.
TPeca Valor(const char* Nome, double X, double Y, double Largura, const char* Coluna, TAlinhamento Lado = Esquerda) {
    return {Nome, X, Y, Largura, Coluna, 8, false, Lado};
}

// The model is built on the first call and shared by every later report, so it may hold nothing
// that belongs to one report; such values stand in it as marks that TextoFixoRelacao fills. In the
// detail band the pieces sit in four rows 5 mm apart, at 1, 6, 11 and 16.
const std::vector<TBandaModelo>& Bandas() {
    static const std::vector<TBandaModelo> bandas = {
        {CabecalhoPagina,
         "Cabecalho",
         16,
         nullptr,
         ladoInferior,
         false,
         {{"lblTitulo", 0, 1, 110, TituloRelacao, 14, true},
          {"lblData", 112, 2, 95, "{data}", 9, false, Direita},
          {"lblMotorista", 0, 9, 207, "{motorista}", 10, true}}},
        {Detalhe,
         "Cte",
         22,
         nullptr,
         ladoSuperior | ladoInferior,
         false,
         {Cabeca("lblCte", 0, 1, 7, "Cte"),
          Valor("txtCte", 7, 1, 18, "@NotaFiscal"),
          Cabeca("lblNfe", 26, 1, 7, "Nfe"),
          Valor("txtNfe", 33, 1, 21, "@Nfe"),
          Cabeca("lblRemetente", 55, 1, 16, "Remetente"),
          Valor("txtRemetente", 71, 1, 100, "@Remetente"),
          Cabeca("lblCnpj", 172, 1, 8, "Cnpj"),
          Valor("txtCnpj", 180, 1, 27, "@CnpjRemetente"),
          Cabeca("lblDestinatario", 0, 6, 20, "Destinatario"),
          Valor("txtDestinatario", 20, 6, 150, "@Destinatario"),
          Cabeca("lblCnpjDest", 172, 6, 8, "Cnpj"),
          Valor("txtCnpjDest", 180, 6, 27, "@CnpjDest"),
          Cabeca("lblDataEmissao", 0, 11, 22, "Data Emissao"),
          Valor("txtDataEmissao", 22, 11, 25, "@DataEmissao"),
          Cabeca("lblFrete", 55, 11, 24, "Valor do frete"),
          Valor("txtFrete", 79, 11, 36, "@Frete", Direita),
          Cabeca("lblCarga", 125, 11, 25, "Valor da Carga"),
          Valor("txtCarga", 150, 11, 40, "@Carga", Direita),
          Cabeca("lblPeso", 0, 16, 18, "Peso Bruto"),
          Valor("txtPeso", 18, 16, 25, "@PesoBruto"),
          Cabeca("lblVolumes", 55, 16, 14, "Volumes"),
          Valor("txtVolumes", 69, 16, 18, "@Volumes"),
          Cabeca("lblDestino", 90, 16, 14, "Destino"),
          Valor("txtDestino", 104, 16, 78, "@Destino"),
          Cabeca("lblUf", 185, 16, 6, "UF"),
          Valor("txtUf", 191, 16, 16, "@Uf")}},
        {Resumo,
         "Totais",
         9,
         nullptr,
         ladoSuperior,
         true,
         {{"lblMdfes", 0, 2, 13, "Mdfes", 9, true},
          {"txtMdfes", 13, 2, 14, "{mdfes}"},
          {"lblNfs", 28, 2, 9, "NFs", 9, true},
          {"txtNfs", 37, 2, 14, "{nfs}"},
          {"lblFretes", 54, 2, 30, "Total dos Fretes", 9, true},
          {"txtFretes", 84, 2, 38, "{fretes}", 9, false, Direita},
          {"lblCargas", 128, 2, 31, "Total das Cargas", 9, true},
          {"txtCargas", 159, 2, 48, "{cargas}", 9, false, Direita}}},
    };
    return bandas;
}

// Works on its own copy of the text and tries every mark on it, so a plain caption comes back
// unchanged. A new mark in Bandas needs its pair in this list, or it would be printed as it
// stands.
std::string TextoFixoRelacao(std::string Texto, const TTotaisRelacaoCtes& T) {
    int ano, mes, dia;
    // The date printed is the day the report is put together, not one taken from the CT-e.
    DecodeDate(Date(), ano, mes, dia);
    for (const auto& [marca, valor] : {std::pair<const char*, std::string>{"{motorista}", T.Motorista},
                                       {"{mdfes}", std::to_string(T.Manifestos)},
                                       {"{nfs}", std::to_string(T.Ctes)},
                                       {"{fretes}", TextoMoeda(T.Fretes)},
                                       {"{cargas}", TextoMoeda(T.Cargas)},
                                       {"{data}", DataPorExtenso(ano, mes, dia)}})
        Texto = StringReplace(Texto, marca, valor);
    return Texto;
}

}  // namespace

// Gives the weekday, the day without a leading zero, the month in lower case and the year. The
// three numbers must form a real date: QDate answers 0 for an invalid one, and Dias has no entry
// for that.
std::string DataPorExtenso(int Ano, int Mes, int Dia) {
    static constexpr const char* Dias[] = {"segunda-feira", "terça-feira", "quarta-feira", "quinta-feira",
                                           "sexta-feira",   "sábado",      "domingo"};
    // Dias starts at Monday with index 0, hence the - 1 below: a Friday is 5 and takes Dias[4],
    // "sexta-feira".
    const int semana = QDate(Ano, Mes, Dia).dayOfWeek();  // 1 is Monday
    return std::string(Dias[semana - 1]) + ", " + std::to_string(Dia) + " de " + LowerCase(NomeDoMes(Mes)) + " de " +
           std::to_string(Ano);
}

// Comes before the first IncluirCteRelacionado, which sets its fields by these column names.
void ColunasRelacaoCtes(TTabelaMemoria& Linhas) {
    for (const auto& c : ColunasRelacao) Linhas.AdicionarColuna(c.Nome, c.Caracteres);
}

void IncluirCteRelacionado(TTabelaMemoria& Linhas, const TCteRelacionado& C) {
    Linhas.Append();
    // The pairs refer to the strings inside C and do not copy them. The names mostly match, but
    // CnpjDestinatario goes to the shorter column CnpjDest.
    for (const auto& [coluna, valor] : {std::pair<const char*, const std::string&>{"NotaFiscal", C.NotaFiscal},
                                        {"Nfe", C.Nfe},
                                        {"Remetente", C.Remetente},
                                        {"CnpjRemetente", C.CnpjRemetente},
                                        {"Destinatario", C.Destinatario},
                                        {"CnpjDest", C.CnpjDestinatario},
                                        {"DataEmissao", C.DataEmissao},
                                        {"PesoBruto", C.PesoBruto},
                                        {"Volumes", C.Volumes},
                                        {"Destino", C.Destino},
                                        {"Uf", C.Uf}})
        Linhas.SetField(coluna, valor);
    // Amounts are stored already formatted as money text, so the table's Frete and Carga are for
    // printing and not for adding up.
    Linhas.SetField("Frete", TextoMoeda(C.ValorFrete));
    Linhas.SetField("Carga", TextoMoeda(C.ValorCarga));
    Linhas.Post();
}

// Totais must be complete by now, since its values are written into the band texts here.
void MontarRelacaoCtes(TRelatorio& Relatorio, TTabelaMemoria& Linhas, const TTotaisRelacaoCtes& Totais) {
    Relatorio.Titulo = TituloRelacao;
    Relatorio.TituloPreview = TituloRelacao;
    Relatorio.LarguraPaginaMM = 210;
    Relatorio.AlturaPaginaMM = 297;
    Relatorio.MargemEsquerda = MargemEsquerda;
    Relatorio.MargemSuperior = MargemSuperior;
    Relatorio.MargemDireita = MargemDireita;
    Relatorio.MargemInferior = MargemInferior;
    // The report keeps a pointer to the caller's table, so Linhas has to stay alive for as long as
    // the report reads it.
    Relatorio.Tabela = &Linhas;
    // The usable width, 207 mm, in pixels. The page width is written here a second time and has to
    // change together with LarguraPaginaMM.
    const double largura = MilimetrosParaPixels(210 - MargemEsquerda - MargemDireita);
    const auto fixo = [&Totais](const std::string& Texto) { return TextoFixoRelacao(Texto, Totais); };
    for (const TBandaModelo& b : Bandas()) modelo::MontarBanda(Relatorio, b, largura, Linhas, fixo);
}
