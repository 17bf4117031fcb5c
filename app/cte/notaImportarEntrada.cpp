// "Carregar XML de NF Ent": a supplier's NF-e recorded as an entry invoice with its goods lines and stock, in
// one transaction; and the IMPORTAR CTE tab's stock memo the import reports into.

#include <optional>
#include <vector>

#include <QDate>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/base/EdicoesPendentes.h"
#include "app/base/FabricaControles.h"
#include "app/base/LinhaQuebravel.h"
#include "app/base/Prompter.h"
#include "app/base/TextoQt.h"
#include "app/cte/importacao/ImportacaoEntrada.h"
#include "app/cte/nota.h"
#include "app/dados/module.h"
#include "fiscal/dfe/ListaDocumentos.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "platform/db/DataSet.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Excecoes.h"

namespace {

constexpr int TamanhoDescricao = 200;

// The description columns the import fills, and the statements that widen them.
struct TColunaDescricao {
    const char* Tabela;
    const char* Coluna;
    const char* Nome;  // as the message names the table
};
constexpr TColunaDescricao ColunasDescricao[] = {{"itensnota", "Descprod", "ITENSNOTA"},
                                                 {"estoque", "Descricao", "estoque"}};
constexpr const char* InstrucoesAlargar[] = {"queryalteraestoque", "queryalteramateria", "queryalteraitensnf"};

// The characters the database gives the column; 0 when it does not say.
int TamanhoColuna(TConexaoBanco& Conexao, const char* Tabela, const char* Coluna) {
    const auto linhas = Conexao.Consultar(
        "SELECT `CHARACTER_MAXIMUM_LENGTH` FROM `information_schema`.`COLUMNS` WHERE `TABLE_SCHEMA` = DATABASE() "
        "AND `TABLE_NAME` = ? AND `COLUMN_NAME` = ?",
        {Q(Tabela), Q(Coluna)});
    return linhas.empty() || linhas[0][0].isNull() ? 0 : linhas[0][0].toInt();
}

constexpr const char* TituloImportacao = "Carregar XML de NF Ent";

// The datasets the import writes through and reads again when it fails, lines before their records.
constexpr const char* DataSetsImportacao[] = {"tblitensnota", "tblnota",    "tblestoque",
                                              "tblprod",      "tblmatforn", "tblclientes"};

// What the datasets hold after a rollback: the import's unsaved rows dropped and the tables read again (the
// clerk's typing was stored or discarded before the import began). A failure here must not hide the import's own.
void DescartarAlteracoes(Tfrmmodule& Modulo) {
    for (const char* nome : DataSetsImportacao) {
        TDataSet& ds = Modulo.DataSet(nome);
        if (!ds.Active()) continue;
        try {
            ds.Cancel();
            ds.Refresh();
        } catch (const std::exception&) {
        }
    }
}

}  // namespace

// The IMPORTAR CTE tab's stock box; the import's button joins the CTES tab's row of fiscal buttons, made before.
QWidget* Tfrmnota::MontarEstoqueEntrada(QWidget* Pai) {
    auto* caixa = new QGroupBox("Estoque (notas de entrada)", Pai);
    auto* layout = new QVBoxLayout(caixa);
    Memo6 = new QPlainTextEdit(caixa);
    Memo6->setObjectName("Memo6");
    Memo6->setReadOnly(true);
    layout->addWidget(Memo6);
    painelBotoesFiscais->addWidget(
        MontarBotao({&Tfrmnota::BitBtn9, "BitBtn9", TituloImportacao, &Tfrmnota::BitBtn9Click}, paginaCtes));
    return caixa;
}

// Values typed and not stored in the datasets the import writes or reads again are asked about first: neither its
// moves nor a failure's rollback store or drop them unasked.
void Tfrmnota::BitBtn9Click() {
    std::vector<TDataSet*> dataSets;
    for (const char* nome : DataSetsImportacao) dataSets.push_back(&modulo_.DataSet(nome));
    if (!ResolverEdicoesPendentes(TMomentoPendencias::ImportacaoPor(TituloImportacao), dataSets)) return;
    MemoResp->clear();
    TDataSet& itens = modulo_.DataSet("tblitensnota");
    itens.Open();
    TConexaoBanco& conexao = modulo_.zconection_talvi;
    for (const TColunaDescricao& c : ColunasDescricao) {
        const int tamanho = TamanhoColuna(conexao, c.Tabela, c.Coluna);
        if (tamanho >= TamanhoDescricao) continue;
        Prompter().Mensagem(std::string("necessario alterar o tamanho do campo Descricao em ") + c.Nome);
        Prompter().Mensagem("tamanho atual é " + std::to_string(tamanho));
        for (const char* instrucao : InstrucoesAlargar)
            if (const std::optional<std::string> aviso = modulo_.AjustarInstrucao(instrucao))
                Prompter().Mensagem(*aviso);
        return;
    }
    MemoResp->appendPlainText("______CARREGANDO NOVA NF DE ENTRADA_____");
    Gauge1->setValue(2);
    TDataSet& nota = modulo_.DataSet("tblnota");
    for (const char* nome : {"tblestoque", "tblprod", "tblnota", "tblitensnota"}) modulo_.DataSet(nome).Open();
    const auto arquivo = Prompter().AbrirArquivo("Selecione a NFE", "", "*.*|*.*", "");
    if (!arquivo) return;
    nfe::TNotasFiscais& notas = NotasFiscais();
    notas.Clear();
    // The import takes the file's first NF-e: the others are not read.
    if (!notas.LoadFromFile(*arquivo, false, 1)) throw EROZuException("Nenhuma NFE encontrada no arquivo " + *arquivo);
    ConferirAssinaturasCarregadas(notas);
    const nfe::TNFe& nf = notas.Items(0).NFe;
    Gauge1->setValue(5);
    nota.SetFiltered(false);
    nota.Last();

    const std::string numero = std::to_string(nf.Ide.nNF);
    int ano, mes, dia;
    DecodeDate(nf.Ide.dEmi, ano, mes, dia);
    const auto repetida = conexao.Consultar(
        "SELECT 1 FROM `notassai` WHERE `NotaFiscal` = ? AND `RazaoSocial` = ? AND `DataEmissao` = ? LIMIT 1",
        {Q(numero), Q(nf.Emit.xNome), QDate(ano, mes, dia)});
    if (!repetida.empty()) {
        Prompter().Mensagem("Esta NFE ja esta cadastrada no sistema. Em caso de modificações localize e exclua a Nf " +
                            numero);
        return;
    }
    std::string numeroEntrada = numero;
    if (!conexao.Consultar("SELECT 1 FROM `notassai` WHERE `NotaFiscal` = ? AND `Saida` = 'X' LIMIT 1", {Q(numero)})
             .empty()) {
        Prompter().Mensagem("CTE DE SAIDA COM MESMO NUMERO ENCONTRADA");
        numeroEntrada = "0" + numero;
    }

    Gauge1->setValue(10);
    std::vector<std::string> lembretes;
    conexao.StartTransaction();
    try {
        const auto linha = [](QPlainTextEdit* Memo) {
            return [Memo](const std::string& Linha) { Memo->appendPlainText(QString::fromStdString(Linha)); };
        };
        const TAvisosImportacaoEntrada avisos{
            [this](int Percentual) { Gauge1->setValue(Percentual); }, linha(MemoResp), linha(Memo6),
            [this](const std::string& Numero) { Edit1->setText(QString::fromStdString(Numero)); }};
        TImportacaoEntrada importacao(modulo_, avisos, nf, CampoEmpresa("TipoCadastro"));
        importacao.Executar(numeroEntrada);
        conexao.Commit();
        lembretes = importacao.Lembretes();
    } catch (...) {
        try {
            conexao.Rollback();
        } catch (const std::exception&) {
        }
        notas.Clear();
        DescartarAlteracoes(modulo_);
        throw;
    }
    notas.Clear();
    for (const std::string& lembrete : lembretes) Prompter().Mensagem(lembrete);
}
