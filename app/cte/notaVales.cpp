#include <optional>
#include <vector>

#include <QDialog>
#include <QProgressBar>

#include "app/base/CamposDataSet.h"
#include "app/base/JanelasVizinhas.h"
#include "app/base/Prompter.h"
#include "app/cte/nota.h"
#include "app/dados/module.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/TextUtil.h"

// The voucher mark and the delivery spreadsheet line of the current CT-e record.

namespace {

enum class TOrigem { Nota, Item };

// A column of the spreadsheet line and where its text comes from: the CT-e record (tblnota) or its current
// invoice line (tblitensnota), cut to Limite characters when Limite is given.
struct TColunaPlanilha {
    const char* Coluna;
    TOrigem Origem;
    const char* Campo;
    size_t Limite = 0;
};

constexpr TColunaPlanilha ColunasTexto[] = {
    {"notafiscal", TOrigem::Item, "LocalEstoque"},
    {"ncte", TOrigem::Nota, "NotaFiscal"},
    {"destinatario", TOrigem::Item, "Descprod", 30},
    {"municipio", TOrigem::Item, "FCI"},
    {"UF", TOrigem::Item, "Modbc"},
    {"cliente", TOrigem::Nota, "nomecliente"},
    {"teldest", TOrigem::Item, "MED"},
    {"telcli", TOrigem::Nota, "Campo3"},
    {"volumes", TOrigem::Nota, "Quantidade"},
    {"especie", TOrigem::Item, "COMB"},
};

// The line's values, read once from the current rows, so that every later write uses the same ones.
struct TLinhaPlanilha {
    std::vector<std::pair<const char*, std::string>> Textos;
    double Valor = 0;
    std::string NotaFiscal() const { return Textos.front().second; }
};

bool TemLinhaAtual(TDataSet& D) { return D.Active() && !D.IsEmpty(); }

// Nothing without a CT-e record and an invoice line: a line of empty values would enter no invoice.
std::optional<TLinhaPlanilha> LinhaAtual(Tfrmmodule& M) {
    TDataSet& nota = M.DataSet("tblnota");
    TDataSet& item = M.DataSet("tblitensnota");
    if (!TemLinhaAtual(nota) || !TemLinhaAtual(item)) return std::nullopt;
    TLinhaPlanilha linha;
    for (const TColunaPlanilha& c : ColunasTexto) {
        const std::string texto = (c.Origem == TOrigem::Nota ? nota : item).FieldByName(c.Campo).AsString();
        linha.Textos.emplace_back(c.Coluna, c.Limite ? Utf8Prefixo(texto, c.Limite) : texto);
    }
    linha.Valor = nota.FieldByName("ValorTotalNOTA").AsFloat();
    return linha;
}

void EscreverLinha(TDataSet& Planilhas, const TLinhaPlanilha& Linha, int64_t Codigo) {
    Planilhas.FieldByName("codaidf").SetAsInteger(Codigo);
    // Copies of the record's texts, some wider than the sheet's columns ("Tel Contato" into the phone's 30).
    for (const auto& [coluna, texto] : Linha.Textos) TextoCabivel(Planilhas, coluna, texto);
    Planilhas.FieldByName("Valor").SetAsFloat(Linha.Valor);
    Planilhas.FieldByName("data").SetAsString(DataCurtaSistema(Date()));
    Planilhas.FieldByName("impressa").SetAsString("0");
    Planilhas.FieldByName("pg").SetAsString("");
}

// The newest spreadsheet (the last row of aidf, read again) with its lines.
TDataSet& PlanilhaMaisNova(Tfrmmodule& M) {
    TDataSet& aidf = M.DataSet("tblaidfplanilhas");
    if (!aidf.Active()) aidf.Open();
    aidf.Refresh();
    aidf.Last();
    TDataSet& linhas = M.DataSet("tblplanilhas");
    if (!linhas.Active()) linhas.Open();
    return aidf;
}

void MarcarPlanilha(Tfrmmodule& M) {
    TDataSet& nota = M.DataSet("tblnota");
    nota.Edit();
    nota.FieldByName("planilha").SetAsString("1");
}

// The rewrite of the line of that invoice in the newest spreadsheet, when there is one; a missing line is not
// created and a closed spreadsheet is rewritten all the same. Both spreadsheet datasets are reopened at the end.
void RegravarLinha(Tfrmmodule& M, const std::optional<TLinhaPlanilha>& Linha) {
    TDataSet& aidf = PlanilhaMaisNova(M);
    TDataSet& linhas = M.DataSet("tblplanilhas");
    if (Linha && !aidf.IsEmpty() && linhas.Locate("notafiscal", {QString::fromStdString(Linha->NotaFiscal())})) {
        linhas.Edit();
        EscreverLinha(linhas, *Linha, aidf.FieldByName("Cod").AsInteger());
        MarcarPlanilha(M);
        linhas.Post();
        M.DataSet("tblnota").Post();
    }
    linhas.Close();
    aidf.Close();
    aidf.Open();
    linhas.Open();
}

}  // namespace

// The mark is stored in a transaction of its own; any failure there rolls it back and is not shown, and the
// voucher window opens in every case.
void Tfrmnota::BitBtn33Click() {
    Gauge1->setValue(86);
    TConexaoBanco& conexao = modulo_.zconection_talvi;
    TDataSet& nota = modulo_.DataSet("tblnota");
    if (TemLinhaAtual(nota)) {
        try {
            conexao.StartTransaction();
            nota.Edit();
            nota.FieldByName("fichavale").SetAsString("1");
            try {
                nota.Post();
            } catch (const std::exception&) {
            }
            nota.ApplyUpdates();
            conexao.Commit();
            nota.Refresh();
        } catch (const std::exception&) {
            try {
                if (conexao.EmTransacao()) conexao.Rollback();
            } catch (const std::exception&) {
            }
        }
    }
    QPointer<QWidget> vales = Janela("Tfrmvales");
    if (!vales) {
        vales = CriarJanela("Tfrmvales", "Vales", this);
        vales->setWindowFlag(Qt::Window);
        GuardarJanela("Tfrmvales", vales);
    }
    if (auto* dialogo = qobject_cast<QDialog*>(vales.data())) {
        dialogo->exec();
    } else {
        vales->setWindowModality(Qt::ApplicationModal);
        vales->show();
    }
}

void Tfrmnota::BitBtn34Click() {
    TDataSet& aidf = PlanilhaMaisNova(modulo_);
    if (aidf.IsEmpty()) {
        Prompter().Mensagem("Nenhuma Planilha cadastrada, inclua uma nova Planilha");
        return;
    }
    const int64_t codigo = aidf.FieldByName("Cod").AsInteger();
    if (aidf.FieldByName("Serie").AsString() == "1") {
        Prompter().Mensagem("Planilha " + std::to_string(codigo) + " esta encerrada, inclua uma nova Planilha");
        return;
    }
    const std::optional<TLinhaPlanilha> linha = LinhaAtual(modulo_);
    if (!linha) {
        Prompter().Mensagem("O CTE atual não tem NF para incluir na Planilha");
        return;
    }
    TDataSet& linhas = modulo_.DataSet("tblplanilhas");
    if (linhas.Locate("notafiscal", {QString::fromStdString(linha->NotaFiscal())}))
        linhas.Edit();
    else
        linhas.Append();
    EscreverLinha(linhas, *linha, codigo);
    MarcarPlanilha(modulo_);
    linhas.Post();
    linhas.Refresh();
    TDataSet& nota = modulo_.DataSet("tblnota");
    nota.Post();
    nota.Refresh();
    RegravarLinha(modulo_, linha);
}

void Tfrmnota::RegravaplanilhaClick() { RegravarLinha(modulo_, LinhaAtual(modulo_)); }
