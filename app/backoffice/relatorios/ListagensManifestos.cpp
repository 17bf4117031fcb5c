// The listings of the MDF-e reports window: the manifests of the period and their documents read by number, the
// CT-e collected into the report rows, the totals and the preview.

#include "app/backoffice/relatorios/relctes.h"

#include <span>
#include <string_view>

#include <QComboBox>
#include <QDate>
#include <QDateEdit>

#include "app/backoffice/relatorios/RelacaoCtesMdfe.h"
#include "app/base/CamposDataSet.h"
#include "app/base/Prompter.h"
#include "app/dados/module.h"
#include "platform/report/Relatorio.h"
#include "platform/report/TabelaMemoria.h"
#include "platform/rtl/ConfiguracaoFormato.h"

namespace {

constexpr const char* AvisoEnviadas = "O Relatorio exibira somente Notas Enviadas e não canceladas";
constexpr const char* AvisoMotorista =
    "O Relatorio exibira somente Notas Enviadas e não canceladas pelo Motorista selecionado.";

// The CT-e record's columns the report row takes under the same names, in the order read; the carrier only in
// the period listings.
enum TColunaCte { cNotaFiscal, cEnviada, cCancelada, cFrete = 10, cCarga, cTransportador = 14 };
// TColunaCte holds positions in this array, and RegistroCte selects in the same order, so
// registro[i] is the value of ColunasCte[i]. The asserts below check positions 10, 11 and 14; the
// first three must be kept in place by hand when a column is inserted.
constexpr const char* ColunasCte[] = {"NotaFiscal", "Enviada",      "Cancelada",        "Inutilizada",
                                      "denegada",   "DataEmissao",  "DataSaidaEntrada", "RazaoSocial",
                                      "Cnpj/Cpf",   "Chave_acesso", "ValorTotalNOTA",   "VL_NT",
                                      "PesoBruto",  "Quantidade",   "Transportador"};
static_assert(std::string_view(ColunasCte[cFrete]) == "ValorTotalNOTA" &&
              std::string_view(ColunasCte[cCarga]) == "VL_NT" &&
              std::string_view(ColunasCte[cTransportador]) == "Transportador");

// The first carried-invoice line's columns and the report row's columns they go into.
constexpr const char* ColunasLinha[] = {"LocalEstoque", "Descprod", "XPED", "FCI", "Modbc"};
// Paired by position with ColunasLinha, so both arrays need the same length and order. Descprod,
// for example, goes into NaturezaOp, which Relacionado then prints as the recipient.
constexpr const char* ColunasLinhaRelatorio[] = {"CFOP1", "NaturezaOp", "InscEstSubstituto", "Municipio", "Uf"};

// The program's own column names, quoted.
std::string Lista(std::span<const char* const> Colunas) {
    // "NotaFiscal" and "Cnpj/Cpf" become `NotaFiscal`, `Cnpj/Cpf`. Without the quotes the slash
    // would be read as a division.
    std::string lista;
    for (const char* c : Colunas) lista += (lista.empty() ? "`" : ", `") + std::string(c) + "`";
    return lista;
}

// Text values cut to the field the report row declares; the others as read.
void Gravar(TDataSet& D, const char* Coluna, const QVariant& Valor) {
    // The type of the target field decides, not that of the value read. A null is written as null
    // instead of becoming an empty text.
    const TTipoCampo tipo = D.FieldByName(Coluna).Def().Tipo;
    if (Valor.isNull() || (tipo != TTipoCampo::ftString && tipo != TTipoCampo::ftMemo))
        D.FieldByName(Coluna).SetValue(Valor);
    else
        TextoCabivel(D, Coluna, Valor.toString().toStdString());
}

std::string Data(TDataSet& D, const char* Coluna) {
    return D.FieldByName(Coluna).IsNull() ? "" : DataCurtaSistema(D.FieldByName(Coluna).AsDateTime());
}

// A report row as the listing prints it.
TCteRelacionado Relacionado(TDataSet& L) {
    // Several columns carry something other than their name says: CFOP1, NaturezaOp,
    // InscEstSubstituto, Municipio and Uf were filled by Coletar from the first invoice line, and
    // the freight is in ValorTotalNOTA.
    const auto texto = [&L](const char* Coluna) { return L.FieldByName(Coluna).AsString(); };
    return {.NotaFiscal = texto("NotaFiscal"),
            .Nfe = texto("CFOP1"),
            .Remetente = texto("RazaoSocial"),
            .CnpjRemetente = texto("Cnpj/Cpf"),
            .Destinatario = texto("NaturezaOp"),
            .CnpjDestinatario = texto("InscEstSubstituto"),
            .DataEmissao = Data(L, "DataEmissao"),
            .PesoBruto = texto("PesoBruto"),
            .Volumes = texto("Quantidade"),
            .Destino = texto("Municipio"),
            .Uf = texto("Uf"),
            .ValorFrete = L.FieldByName("ValorTotalNOTA").AsFloat(),
            .ValorCarga = L.FieldByName("VL_NT").AsFloat()};
}

}  // namespace

std::vector<std::string> TfrmrelCtes::ManifestosDoPeriodo(bool Ordenados) {
    // The end date is a whole day: a manifest of 23:59 on it is in the period.
    const QDate fim = d2->date().addDays(1);
    std::string sql = "SELECT `nummdfe` FROM `mdfe` WHERE `datahoraemissao` >= ? AND `datahoraemissao` < ?";
    // The order decides the order of the report rows, since Coletar keeps a CT-e at its first
    // appearance. The id settles ties between equal numbers. There is no DISTINCT, so a number
    // held by two records comes back twice.
    sql += Ordenados ? " ORDER BY `nummdfe`, `id`" : " ORDER BY `id`";
    std::vector<std::string> numeros;
    for (const auto& linha : modulo_.zconection_talvi.Consultar(sql, {D1->date(), fim}))
        numeros.push_back(linha[0].toString().toStdString());
    return numeros;
}

std::vector<std::string> TfrmrelCtes::DocumentosDoManifesto(const std::string& Manifesto) {
    std::vector<std::string> numeros;
    for (const auto& linha : modulo_.zconection_talvi.Consultar(
             "SELECT `nf` FROM `mdfe_nfs` WHERE `nummdfe` = ? ORDER BY `id`", {QString::fromStdString(Manifesto)}))
        numeros.push_back(linha[0].toString().toStdString());
    return numeros;
}

// Only the vehicle row with the lowest id counts. No row gives nullopt, while a row with a null
// name gives an empty string.
std::optional<std::string> TfrmrelCtes::CondutorDoManifesto(const std::string& Manifesto) {
    const auto linhas = modulo_.zconection_talvi.Consultar(
        "SELECT `nomecondutor` FROM `mdfe_veiculo` WHERE `num_mdfe` = ? ORDER BY `id` LIMIT 1",
        {QString::fromStdString(Manifesto)});
    if (linhas.empty()) return std::nullopt;
    return linhas[0][0].toString().toStdString();
}

namespace {

// The first CT-e record of that number, compared exactly (the server's comparison ignores case and trailing
// blanks); empty when there is none.
std::vector<QVariant> RegistroCte(TConexaoBanco& Conexao, const std::string& Numero) {
    const std::string sql = "SELECT " + Lista(ColunasCte) + " FROM `notassai` WHERE `NotaFiscal` = ? ORDER BY `INDEX`";
    // The rows are taken by non-const reference so that the match can be moved out instead of
    // copied. A search for "12A" passes over a row "12a" that the server also returned.
    for (auto& linha : Conexao.Consultar(sql, {QString::fromStdString(Numero)}))
        if (linha[cNotaFiscal].toString().toStdString() == Numero) return std::move(linha);
    return {};
}

// The empty test must come first, as the positions do not exist in an empty record. A null
// Cancelada reads as 0 and counts as not cancelled, whereas Enviada has to be exactly 1.
bool Enviado(const std::vector<QVariant>& Registro) {
    return !Registro.empty() && Registro[cEnviada].toInt() == 1 && Registro[cCancelada].toInt() != 1;
}

}  // namespace

// Adds one CT-e to the report rows and to the totals, at most once per listing even if several
// manifests name it. Both queries run before the Append, so a failed read leaves no half-filled
// row behind.
void TfrmrelCtes::Coletar(TListagem& Listagem, const std::string& Numero) {
    if (Listagem.Listados.count(Numero)) return;
    const std::vector<QVariant> registro = RegistroCte(modulo_.zconection_talvi, Numero);
    if (!Enviado(registro)) return;
    const auto linha = modulo_.zconection_talvi.Consultar(
        "SELECT " + Lista(ColunasLinha) + " FROM `itensnota` WHERE `NumNota` = ? ORDER BY `ITEM` LIMIT 1",
        {QString::fromStdString(Numero)});
    TDataSet& linhas = Linhas();
    linhas.Append();
    // The rows never reach the table, so the server numbers none: they are numbered in the order listed.
    linhas.FieldByName("INDEX").SetAsInteger(Listagem.Ctes + 1);
    for (int i = 0; i < static_cast<int>(std::size(ColunasCte)); ++i)
        if (i != cTransportador || Listagem.ComTransportador) Gravar(linhas, ColunasCte[i], registro[i]);
    // A CT-e without invoice lines is still listed, with these five columns left unset.
    if (!linha.empty())
        for (size_t i = 0; i < std::size(ColunasLinha); ++i) Gravar(linhas, ColunasLinhaRelatorio[i], linha[0][i]);
    linhas.Post();
    // Number, count and sums change only after the Post, so they cover just the rows that were
    // stored.
    Listagem.Listados.insert(Numero);
    ++Listagem.Ctes;
    Listagem.Cargas += registro[cCarga].toDouble();
    Listagem.Fretes += registro[cFrete].toDouble();
}

// Must run before any Coletar: it empties the report rows and tblsaldo, so that neither rows nor
// totals of the previous listing mix with the new one.
void TfrmrelCtes::IniciarListagem(const char* Aviso) {
    AbrirLinhas();
    Prompter().Mensagem(Aviso);
    TDataSet& linhas = Linhas();
    // Rows deleted before stay among the cached changes until dropped here.
    if (linhas.UpdatesPending()) linhas.CancelUpdates();
    // There is no Next because Delete makes the following row current; the loop ends when none is
    // left.
    for (linhas.First(); !linhas.IsEmpty();) linhas.Delete();
    TDataSet& saldo = DS("tblsaldo");
    if (saldo.Active())
        saldo.Refresh();
    else
        saldo.Open();
    for (saldo.First(); !saldo.IsEmpty();) saldo.Delete();
}

// Stores the totals, turns the collected rows into the report's memory table and opens the
// preview. Entradas holds the cargo value and Saidas the freight. Both are read back from the
// posted row, so the report prints them as those fields hold them.
void TfrmrelCtes::EncerrarListagem(const TListagem& Listagem, const std::string& Motorista) {
    TDataSet& saldo = DS("tblsaldo");
    saldo.Append();
    ValorMonetario(saldo, "Entradas", Listagem.Cargas);
    ValorMonetario(saldo, "Saidas", Listagem.Fretes);
    saldo.Post();
    TTabelaMemoria tabela;
    ColunasRelacaoCtes(tabela);
    TDataSet& linhas = Linhas();
    for (linhas.First(); !linhas.Eof(); linhas.Next()) IncluirCteRelacionado(tabela, Relacionado(linhas));
    linhas.First();
    TRelatorio relatorio;
    MontarRelacaoCtes(relatorio, tabela,
                      {.Motorista = Motorista,
                       .Manifestos = Listagem.Manifestos,
                       .Ctes = Listagem.Ctes,
                       .Fretes = saldo.FieldByName("Saidas").AsFloat(),
                       .Cargas = saldo.FieldByName("Entradas").AsFloat()});
    relatorio.Visualizar();
}

void TfrmrelCtes::RelatorioDoManifesto() {
    IniciarListagem(AvisoEnviadas);
    TDataSet& manifestos = DS("tblmdfe");
    // Opened only when closed, so that the manifest the user has current stays the one reported.
    if (!manifestos.Active()) manifestos.Open();
    TListagem listagem{.Manifestos = 1};
    if (!manifestos.IsEmpty()) {
        // The guard covers only the collecting and ends before EncerrarListagem walks the rows.
        TControlesDesligados desligados(Linhas());
        for (const std::string& nf : DocumentosDoManifesto(manifestos.FieldByName("nummdfe").AsString()))
            Coletar(listagem, nf);
    }
    EncerrarListagem(listagem, "");
}

void TfrmrelCtes::PorDatas() {
    IniciarListagem(AvisoEnviadas);
    TListagem listagem{.ComTransportador = true};
    {
        TControlesDesligados desligados(Linhas());
        for (const std::string& manifesto : ManifestosDoPeriodo(false)) {
            ++listagem.Manifestos;
            for (const std::string& nf : DocumentosDoManifesto(manifesto)) Coletar(listagem, nf);
        }
    }
    EncerrarListagem(listagem, "");
}

void TfrmrelCtes::PorMotorista() {
    const std::string motorista = dbcombobox1->currentText().toStdString();
    // Checked before IniciarListagem, so a missing choice leaves the previous rows untouched.
    if (motorista.empty()) {
        Prompter().Mensagem("Selecione o motorista na lista antes de emitir o relatório.");
        return;
    }
    IniciarListagem(AvisoMotorista);
    TListagem listagem{.ComTransportador = true};
    {
        TControlesDesligados desligados(Linhas());
        for (const std::string& manifesto : ManifestosDoPeriodo(true)) {
            ++listagem.Manifestos;
            const std::optional<std::string> condutor = CondutorDoManifesto(manifesto);
            // The optional is tested before it is read. The stored name passes through
            // NomeMotorista and must then equal the text of the box exactly.
            if (!condutor || NomeMotorista(*condutor) != motorista) continue;
            for (const std::string& nf : DocumentosDoManifesto(manifesto)) Coletar(listagem, nf);
        }
    }
    EncerrarListagem(listagem, "Motorista " + motorista);
}
