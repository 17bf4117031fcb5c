/*
 * Runs NF-e imports through the program's window and checks what reached the company database. A
 * test writes a document with Arquivo, picks a record with IrPara and imports the file by a button
 * click whose file dialog prompter_ answers. Gravar then posts pending edits, because Consultar,
 * Contar and Linha read over the connection held in bancos_, not through the window's datasets.
 */
#include "ImportacaoNFeFixture.h"

#include <QPushButton>

#include "app/base/PastasEmpresa.h"
#include "app/cte/nota.h"
#include "app/dados/module.h"
#include "platform/db/DataSet.h"
#include "platform/db/EscritorDDL.h"
#include "platform/rtl/TextUtil.h"

ImportacaoNFe::ImportacaoNFe() : empresa_(NovaEmpresa("_i")) {
    for (const char* numero : {"7", "8", "9"})
        Executar(std::string("INSERT INTO notassai (NotaFiscal, Saida, NaturezaOp, Cfop, Campo4, FretePorConta) "
                             "VALUES ('") +
                 numero + "', 'X', '" + NaturezaInicial + "', '5353', 'Recebedor', 'X')");
    // The ini files must name the company before Iniciar; the three records are already there when
    // the program starts.
    ConfigurarEstacao(empresa_);
    programa_ = Iniciar();
}

// The program is closed while the base class still holds its databases, prompter and application.
ImportacaoNFe::~ImportacaoNFe() { programa_.reset(); }

Tfrmnota& ImportacaoNFe::J() const { return programa_->Principal(); }
Tfrmmodule& ImportacaoNFe::Modulo() const { return programa_->Modulo(); }
TDataSet& ImportacaoNFe::DataSet(const char* Nome) const { return Modulo().DataSet(Nome); }

void ImportacaoNFe::IrPara(const std::string& Numero) {
    TDataSet& nota = DataSet("tblnota");
    nota.Open();
    // A failed ASSERT leaves only this helper; the test itself goes on.
    ASSERT_TRUE(nota.Locate("NotaFiscal", {QString::fromStdString(Numero)})) << Numero;
}

std::string ImportacaoNFe::PastaEntrada() const { return estacao_.Base() + "/entrada"; }

std::string ImportacaoNFe::PastaXmlNFe() const { return PastasEmpresa(empresa_).XmlNFe; }

std::string ImportacaoNFe::Arquivo(const TNFeTeste& NFe, const std::string& Nome) {
    return GravarNFeTeste(NFe, PastaEntrada(), Nome);
}

void ImportacaoNFe::Importar(const std::string& Arquivo) {
    // The answer is queued first because click() runs the button's handler before it returns.
    prompter_.EsperarArquivo("Selecione a NFE", Arquivo);
    J().BitBtn7->click();
}

void ImportacaoNFe::ImportarRecusado(const std::string& Arquivo, const std::string& Cte) {
    prompter_.EsperarArquivo("Selecione a NFE", Arquivo);
    prompter_.EsperarMensagem("CHAVE DE ACESSO JA CADASTRADA NO CTE  " + Cte + " não pode ser incluida novamente");
    J().BitBtn7->click();
}

void ImportacaoNFe::ImportarEntrada(const std::string& Arquivo) {
    prompter_.EsperarArquivo("Selecione a NFE", Arquivo);
    J().BitBtn9->click();
}

void ImportacaoNFe::Regime(const std::string& TipoCadastro) {
    DefinirEmpresa(empresa_, "TipoCadastro", TipoCadastro);
    // The program is already running, so its dataset is read again to see the row changed by SQL.
    DataSet("tblempresa").Refresh();
}

void ImportacaoNFe::Gravar() {
    DataSet("tblitensnota").CheckBrowseMode();
    DataSet("tblnota").CheckBrowseMode();
}

std::vector<std::vector<QVariant>> ImportacaoNFe::Consultar(const std::string& Sql,
                                                            const std::vector<QVariant>& Valores) {
    for (auto& b : bancos_)
        if (b->Nome() == empresa_) return b->Conexao().Consultar(Sql, Valores);
    // The empty result that follows makes at(0) in Contar throw.
    ADD_FAILURE() << "no company database";
    return {};
}

int ImportacaoNFe::Contar(const std::string& Tabela) {
    return Consultar("SELECT COUNT(*) FROM " + Identificador(Tabela)).at(0).at(0).toInt();
}

std::map<std::string, std::string> ImportacaoNFe::Linha(const std::string& Tabela, const std::string& Condicao,
                                                        const std::vector<QVariant>& Valores) {
    for (auto& b : bancos_) {
        if (b->Nome() != empresa_) continue;
        const TResultadoConsulta r =
            b->Conexao().Ler("SELECT * FROM " + Identificador(Tabela) + " WHERE " + Condicao, Valores);
        std::map<std::string, std::string> linha;
        // No match gives an empty map; of several matches only the first row is used.
        if (r.Linhas.empty()) return linha;
        for (size_t i = 0; i < r.Colunas.size(); ++i) {
            const QVariant& v = r.Linhas[0][i];
            // The marker keeps NULL distinct from an empty text.
            linha[r.Colunas[i]] = v.isNull() ? Nulo : v.toString().toStdString();
        }
        return linha;
    }
    ADD_FAILURE() << "no company database";
    return {};
}

void ConferirColunasNFe(const std::map<std::string, std::string>& Linha, const TColunasNFe& Esperadas) {
    ASSERT_FALSE(Linha.empty());
    for (const auto& [coluna, valor] : Esperadas) {
        SCOPED_TRACE(coluna);
        // Checked first because at() would throw on a column the row lacks.
        ASSERT_TRUE(Linha.count(coluna));
        EXPECT_EQ(Linha.at(coluna), valor);
    }
}

std::string ChaveTeste(int Numero) {
    // Numero fills the last four of the number's nine digits: 12 gives 000000012, in a key of 44
    // characters.
    return "353009123456780001955500100000" + NumeroComZeros(Numero, 4) + "1123456787";
}
