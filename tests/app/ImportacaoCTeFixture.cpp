/*
 * Sets up two temporary databases, one holding the company register and one the company's own
 * data, joins a data module to both and shows the main window over them. The helpers then work
 * from outside the window: some sign CT-e files and write them to the folder its tab reads, others
 * read and write rows through banco_'s own connection. A test can therefore compare what is stored
 * with what the window shows. The window's datasets keep their own view, so rows changed from
 * outside call for Reler, and new files for MostrarAba.
 */
#include "ImportacaoCTeFixture.h"

#include <filesystem>

#include "CTeFixture.h"
#include "EventoFixture.h"
#include "app/ListasArquivos.h"
#include "app/dados/CriacaoBanco.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/db/EscritorDDL.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

using namespace cte;

ImportacaoCTeTeste::ImportacaoCTeTeste()
    : relogio_(EncodeDateTime(2030, 10, 1, 14, 5, 9)), empresas_("_m"), banco_("_e") {
    CriarBancoDoEsquema(empresas_.Conexao(), TBancoEsquema::Empresas, empresas_.Nome());
    CriarBancoDoEsquema(banco_.Conexao(), TBancoEsquema::Empresa, banco_.Nome());
    // This row must be there before the Locate below, which finds the company by this name;
    // PastaCTe uses the same name as a folder.
    empresas_.Conexao().Executar(
        "INSERT INTO `empresa` (`CNPJ`, `Nome`, `Estado`, `Permitir`, `Contabilidade`, `TipoCadastro`, "
        "`numeroserie`) VALUES ('12345678000195', 'EMPRESA', 'MG', 'SIM', 'X', 'SN', '1004')");
    // Both entries start from the same server parameters; only the Banco names set afterwards tell
    // the two databases apart.
    TConfiguracaoBanco config{ParametrosServidorTeste(), ParametrosServidorTeste()};
    config.Empresa.Banco = banco_.Nome();
    config.Empresas.Banco = empresas_.Nome();
    modulo_.ConfigurarConexoes(config);
    modulo_.zconection_talviemp.Conectar();
    modulo_.zconection_talvi.Conectar();
    std::filesystem::create_directories(PastaCTe());
    janela_ = std::make_unique<Tfrmnota>(modulo_);
    janela_->usuario = "u";
    TDataSet& empresa = modulo_.DataSet("tblempresa");
    empresa.Open();
    // EXPECT, because gtest's ASSERT macros cannot be used in a constructor; a failure is reported
    // and the setup goes on.
    EXPECT_TRUE(empresa.Locate("Nome", {QVariant("EMPRESA")}));
    for (const char* nome : {"tblitensnota", "tbllancamento", "tblduplicli", "qtransp"}) modulo_.DataSet(nome).Open();
    janela_->show();
    MostrarAba();
}

// The sessions leave the databases before they are dropped.
ImportacaoCTeTeste::~ImportacaoCTeTeste() {
    // The window goes first, as it was built on modulo_, whose connections close next.
    janela_.reset();
    modulo_.FecharConexao(TBancoEsquema::Empresa);
    modulo_.FecharConexao(TBancoEsquema::Empresas);
}

std::string ImportacaoCTeTeste::PastaCTe() const { return estacao_.Instalacao() + "/EMPRESA/CTE/"; }

std::string ImportacaoCTeTeste::ChaveNFe12345() {
    // These are 43 digits; an access key has 44, the last being the check digit computed here.
    const std::string inicio = "3123031144477700016155001000012345100000009";
    int digito = 0;
    DigitoChaveAcesso(digito, inicio);
    return inicio + std::to_string(digito);
}

std::string ImportacaoCTeTeste::ProtocoloDe(int nCT) {
    // Numbers 100 apart share a protocol: 45 and 12345 both end in 45.
    return "1352300000000" + PadLeft(std::to_string(nCT % 100), 2);
}

std::string ImportacaoCTeTeste::GravarCTe(const std::string& Nome, int nCT, const std::function<void(TCTe&)>& Ajuste,
                                          bool Protocolo, std::string* Chave, const std::string& Pasta) {
    // emissor_ is reused between calls, so the documents of an earlier call are dropped first.
    emissor_.Componente.Conhecimentos().Clear();
    Conhecimento& documento = emissor_.NovoDocumento(nCT);
    TCTe& c = documento.CTe;
    c.rem.xNome = "Remetente Ação Ltda";
    c.rem.enderReme.CEP = 1310100;
    c.rem.enderReme.nro = "0012";
    c.rem.enderReme.xMun = "São Paulo";
    c.dest.enderDest.CEP = 4538132;
    TInfCarga& carga = c.infCTeNorm.infCarga;
    TInfQCollectionItem& volumes = carga.infQ.New();
    volumes.cUnid = uUNIDADE;
    volumes.tpMed = "VOLUMES";
    volumes.qCarga = 12;
    c.infCTeNorm.infDoc.infNFe.Items(0).chave = ChaveNFe12345();
    // Runs after the defaults, so it can override them, and before the signature, so the signature
    // covers its changes. Protocol fields it sets are overwritten below when Protocolo is true.
    if (Ajuste) Ajuste(c);
    documento.Assinar();
    // Filled in after signing, since chCTe repeats the key of the finished document; GerarXML then
    // renews the text that is written to disk.
    if (Protocolo) {
        TProcCTe& proc = c.procCTe;
        proc.tpAmb = taProducao;
        proc.verAplic = "SP-CTe-2023";
        proc.chCTe = documento.NumID();
        proc.dhRecbto = EncodeDateTime(2023, 3, 9, 10, 20, 30);
        proc.nProt = ProtocoloDe(nCT);
        proc.cStat = 100;
        proc.xMotivo = "Autorizado o uso do CT-e";
        documento.GerarXML();
    }
    if (Chave) *Chave = documento.NumID();
    // Pasta is joined to Nome as it stands, so it must end in "/".
    const std::string caminho = (Pasta.empty() ? PastaCTe() : Pasta) + Nome;
    GravarArquivoAtomico(caminho, documento.XMLOriginal());
    return caminho;
}

void ImportacaoCTeTeste::LimparPastaCTe() {
    std::filesystem::remove_all(PastaCTe());
    std::filesystem::create_directories(PastaCTe());
    MostrarAba();
}

void ImportacaoCTeTeste::MostrarAba() { J().TabSheet12Show(); }

void ImportacaoCTeTeste::Inserir(const std::string& Tabela, const TColunasImportacao& Colunas) {
    std::string nomes, marcas;
    std::vector<QVariant> valores;
    // Names, marks and values grow in the same order, so each "?" meets its own column: two
    // columns give "?, ?".
    for (const auto& [nome, valor] : Colunas) {
        nomes += (nomes.empty() ? "" : ", ") + Identificador(nome);
        marcas += marcas.empty() ? "?" : ", ?";
        valores.push_back(valor);
    }
    banco_.Conexao().Executar("INSERT INTO " + Identificador(Tabela) + " (" + nomes + ") VALUES (" + marcas + ")",
                              valores);
}

std::vector<std::vector<QVariant>> ImportacaoCTeTeste::Consultar(const std::string& Sql,
                                                                 const std::vector<QVariant>& Valores) {
    return banco_.Conexao().Consultar(Sql, Valores);
}

void ImportacaoCTeTeste::Executar(const std::string& Sql) { banco_.Conexao().Executar(Sql); }

int ImportacaoCTeTeste::Contar(const std::string& Tabela) {
    return Consultar("SELECT COUNT(*) FROM " + Identificador(Tabela)).at(0).at(0).toInt();
}

QVariant ImportacaoCTeTeste::ColunaNota(const std::string& Numero, const std::string& Coluna) {
    const auto linhas = Consultar("SELECT " + Identificador(Coluna) + " FROM `notassai` WHERE `NotaFiscal` = ?",
                                  {QString::fromStdString(Numero)});
    // No record or several fail the test without stopping it; the caller then gets a null QVariant
    // or the first row's value.
    EXPECT_EQ(linhas.size(), 1u) << Numero;
    return linhas.empty() ? QVariant() : linhas[0][0];
}

std::string ImportacaoCTeTeste::Conteudo(const std::string& Tabela) {
    std::string texto;
    for (const auto& linha : Consultar("SELECT * FROM " + Identificador(Tabela) + " ORDER BY 1")) {
        // NULL is spelled out to differ from an empty text: a row of 1, NULL and "" reads
        // "1|NULL||".
        for (const QVariant& v : linha) texto += (v.isNull() ? std::string("NULL") : v.toString().toStdString()) + "|";
        texto += "\n";
    }
    return texto;
}

void ImportacaoCTeTeste::Reler() {
    Nota().Refresh();
    Itens().Refresh();
}
