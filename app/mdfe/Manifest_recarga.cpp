// The reload of the saved summaries into `manifestacao`, the row filter, the marks and the table's upkeep. The
// reload reads the files on the runner's worker and rebuilds the whole table on the GUI thread in one transaction,
// whatever the filter shows, carrying over by access key what the manifestation operations and the user wrote.

#include <filesystem>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "app/base/GradeDados.h"
#include "app/base/ListasArquivos.h"
#include "app/base/RadioGroup.h"
#include "app/base/TarefaFiscal.h"
#include "app/dados/module.h"
#include "app/mdfe/Manifest.h"
#include "app/mdfe/ResumosNFe.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "platform/rtl/TextUtil.h"

namespace {

// What a row keeps across a reload: the manifestation reply (of a manifested row only) and the user's mark.
constexpr const char* Guardadas[] = {"Situacao_Manifest", "Tpevento",  "Nseqevento", "Xmotivo", "Xorgao",
                                     "Dhregevento",       "Protocolo", "Op1"};
constexpr size_t Marca = 7;
constexpr size_t Protocolo = 6;

// The "Exibir" items: the Situacao_Manifest each shows, as the manifestation operations write it ("Todas": none).
constexpr const char* Situacoes[] = {nullptr, "Confirmacao da Operacao", "Ciencia da Operacao", "",
                                     "Desconhecimento da Operacao"};

void Apagar(const std::string& Pasta, std::initializer_list<const char*> Mascaras) {
    for (const char* mascara : Mascaras)
        for (const std::string& nome : ArquivosDaPasta(Pasta, mascara)) {
            std::error_code erro;
            std::filesystem::remove(Pasta + nome, erro);
        }
}

QVariant Dia(TDateTime Data) {
    int ano = 0, mes = 0, dia = 0;
    DecodeDate(Data, ano, mes, dia);
    return QDate(ano, mes, dia);
}

// The carried columns, as a statement lists them.
std::string ListaGuardadas() {
    std::string texto;
    for (const char* c : Guardadas) texto += std::string(texto.empty() ? "" : ", ") + "`" + c + "`";
    return texto;
}

}  // namespace

void TFRMMANIFEST::MostrarNaGrade(TDataSource& Fonte) {
    if (&ModeloGrade->Fonte() != &Fonte) ModeloGrade->DefinirFonte(Fonte);
}

void TFRMMANIFEST::RecarregarArquivos() {
    Iniciar([this](TContextoTarefa& C) { Recarregar(C); });
}

void TFRMMANIFEST::PrepararRecarga() {
    ROZuNFe1().Configuracoes().Arquivos().SetPathSalvar(path);
    GravarUltacesso();
    MostrarNaGrade(DTSMANIFEST());
    if (!TBLMANIFEST().Active()) TBLMANIFEST().Open();
    pastaEmpresa_ = PastaEmpresa();
}

void TFRMMANIFEST::ListarArquivos() {
    FILELISTULTNSU->DefinirPasta(pastaEmpresa_);
    FileListBox1->DefinirPasta(pastaEmpresa_);
}

void TFRMMANIFEST::Recarregar(TContextoTarefa& C) {
    std::string pasta;
    C.NaJanela([&] { PrepararRecarga(); });
    pasta = pastaEmpresa_;
    const auto passo = [&](int Valor) { C.NaJanela([&] { Progresso(Valor, true); }); };
    passo(5);
    Apagar(pasta, {"*-dist-dfe.xml", "*-dist-dfe-soap.xml"});
    passo(10);
    C.NaJanela([&] {
        Logar(pasta + "*-dist-dfe.xml");
        Logar("PATH = " + pasta.substr(0, pasta.size() - 1));
    });
    passo(21);
    Apagar(pasta, {"*-con-dist-dfe.xml"});
    passo(22);
    Apagar(pasta, {"*-con-dist-dfe-soap.xml"});
    passo(23);
    C.NaJanela([&] { ListarArquivos(); });
    passo(30);
    const TLeituraResumos leitura =
        LerResumosNFe(pasta, [&](int Lidos, int Total) { C.Progresso(30 + 50 * Lidos / Total); });
    C.NaJanela([&] {
        for (const std::string& l : leitura.Log) Logar(l);
        ReconstruirTabela(leitura);
        Progresso(100, true);
    });
}

// One row per summary, numbered in file order; a row manifested before keeps its reply, and every row its mark.
void TFRMMANIFEST::ReconstruirTabela(const TLeituraResumos& Leitura) {
    TDataSet& tabela = TBLMANIFEST();
    if (tabela.Active()) tabela.CheckBrowseMode();
    TConexaoBanco& conexao = tabela.Conexao();
    EmTransacao(conexao, [&] {
        std::map<std::string, std::vector<QVariant>> guardados;
        for (const auto& linha :
             conexao.Consultar("SELECT `Chave_acesso`, " + ListaGuardadas() + " FROM `manifestacao`")) {
            auto& g = guardados[linha[0].toString().toStdString()];
            if (g.empty() || Trim(g[0].toString().toStdString()).empty()) g.assign(linha.begin() + 1, linha.end());
        }
        conexao.Executar("DELETE FROM `manifestacao`");
        int evento = 0;
        for (const TResumoNFe& r : Leitura.Resumos) {
            std::vector<QVariant> guardado(std::size(Guardadas));
            guardado[Protocolo] = QString::fromStdString(r.Protocolo);
            if (auto g = guardados.find(r.Chave); g != guardados.end()) {
                if (!Trim(g->second[0].toString().toStdString()).empty()) guardado = g->second;
                guardado[Marca] = g->second[Marca];
            }
            std::vector<QVariant> valores = {QString::fromStdString(r.Chave),
                                             QString::fromStdString(r.Cnpj),
                                             QString::fromStdString(r.Razao),
                                             QString::fromStdString(r.IE),
                                             Dia(r.Dtemissao),
                                             QString::fromStdString(r.TipoOP),
                                             r.Valor,
                                             QString::fromStdString(r.SituacaoNF),
                                             QString::number(++evento)};
            valores.insert(valores.end(), guardado.begin(), guardado.end());
            conexao.Executar(
                "INSERT INTO `manifestacao` (`Chave_acesso`, `Cnpj_emitente`, `Razao`, `IE`, `Dtemissao`, "
                "`Tipo_OP`, `Valor_nf`, `Situacao_NF`, `Evento`, " +
                    ListaGuardadas() + ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                valores);
        }
    });
    tabela.Close();
    tabela.Open();
    tabela.First();
    Label10->setText(QString::number(Leitura.Resumos.size()));
}

void TFRMMANIFEST::Exibir() {
    TDataSet& tabela = TBLMANIFEST();
    const int item = RadioGroup1->ItemIndex();
    tabela.Close();
    if (item <= 0 || item >= static_cast<int>(std::size(Situacoes))) {
        tabela.SetFilter(TFiltroRegistro{});
        tabela.SetFiltered(false);
    } else {
        const std::string situacao = Situacoes[item];
        tabela.SetFilter([situacao](const TRegistro& R) { return Trim(R.Texto("Situacao_Manifest")) == situacao; });
        tabela.SetFiltered(true);
    }
    tabela.Open();
}

void TFRMMANIFEST::MarcarNotas() {
    const int item = RadioGroup2->ItemIndex();
    if (item < 0) return;
    const std::string marca = item == 0 ? "S" : "N";
    TDataSet& tabela = TBLMANIFEST();
    if (!tabela.Active()) tabela.Open();
    tabela.DisableControls();
    try {
        EmTransacao(tabela.Conexao(), [&] {
            for (tabela.First(); !tabela.Eof(); tabela.Next()) {
                tabela.Edit();
                tabela.FieldByName("Op1").SetAsString(marca);
                tabela.Post();
            }
        });
    } catch (...) {
        tabela.EnableControls();
        tabela.Close();
        tabela.Open();
        throw;
    }
    tabela.EnableControls();
}

void TFRMMANIFEST::CliqueGrade() {
    TDataSet* linhas = ModeloGrade->Fonte().DataSet;
    if (!linhas || !linhas->Active() || linhas->IsEmpty()) return;
    Edit6->setText(QString::fromStdString(linhas->FieldByName("Chave_acesso").AsString()));
}

void TFRMMANIFEST::DuploCliqueGrade() {
    TDataSet& tabela = TBLMANIFEST();
    if (ModeloGrade->Fonte().DataSet != &tabela || !tabela.Active() || tabela.IsEmpty()) return;
    const bool marcada = tabela.FieldByName("Op1").AsString() == "S";
    tabela.Edit();
    tabela.FieldByName("Op1").SetAsString(marcada ? "N" : "S");
    tabela.Post();
}

void TFRMMANIFEST::LimparTudo() {
    MostrarNaGrade(DTSMANIFEST());
    TDataSet& tabela = TBLMANIFEST();
    // The rows as the database holds them now: a reload or another station may have written since they were read.
    if (tabela.Active())
        tabela.Refresh();
    else
        tabela.Open();
    EmTransacao(tabela.Conexao(), [&] {
        while (!tabela.IsEmpty()) tabela.Delete();
    });
    tabela.Close();
    tabela.Open();
}

// The statement runs in a guard of its own: its failure is no concern of the user's.
void TFRMMANIFEST::CriarTabela() { sessao_.Modulo.ExecutarInstrucao("ZQuerymanifest"); }
