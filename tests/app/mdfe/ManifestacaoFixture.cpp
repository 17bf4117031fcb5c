/*
 * Sets up what the manifestation tests share: two temporary databases, a data module connected to
 * them and an NF-e component whose services point to the fake authority. The constructor must
 * configure and connect the module before it runs the statement that makes the table. Tests add
 * and read rows through the database's own connection, while the code under test works on the
 * module's data sets. Mesa joins these with callbacks that collect replies and progress in the
 * fixture's lists.
 */
#include "ManifestacaoFixture.h"

#include <filesystem>

#include "Schemas.h"
#include "ServicosNFeTeste.h"
#include "TestCertificates.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/rtl/DateTime.h"

Manifestacao::Manifestacao() : empresa_("_e"), empresas_("_m") {
    TConfiguracaoBanco config{ParametrosServidorTeste(), ParametrosServidorTeste()};
    config.Empresa.Banco = empresa_.Nome();
    config.Empresa.LeituraConfirmada = true;
    config.Empresas.Banco = empresas_.Nome();
    modulo_.ConfigurarConexoes(config);
    modulo_.zconection_talvi.Conectar();
    std::string erro;
    EXPECT_TRUE(modulo_.ExecutarInstrucao("ZQuerymanifest", &erro)) << erro;

    auto& c = nfe_.Configuracoes();
    c.Geral().SetSSLCryptLib(cryOpenSSL);
    c.Geral().SetSSLXmlSignLib(xsLibXml2);
    c.Geral().SetSSLHttpLib(httpWinHttp);
    c.Certificados().SetArquivoPFX(CertificadoTeste("a1.pfx"));
    c.Certificados().SetSenha(SenhaCertificadoTeste);
    c.WebServices().SetUF("MG");
    c.WebServices().Ambiente = taHomologacao;
    c.WebServices().Salvar = true;
    c.WebServices().SetArquivosCA({CertificadoTeste("ca.pem")});
    c.Arquivos().SetPathSchemas(PastaSchemasNFe());
    c.Arquivos().SetIniServicos(GravarServicosNFeTeste(estacao_.Base(), autoridade_.Url("")));
    nfe_.SSL().ArquivosCA = {CertificadoTeste("ca.pem")};
}

// The wait comes before the members are destroyed. The reply and progress lists are declared after
// the runner and so die before it, and work still running would write to them through Mesa's
// callbacks.
Manifestacao::~Manifestacao() { executor_.AguardarTermino(); }

std::string Manifestacao::Chave(int Numero) {
    // Only the number varies, so keys with different numbers sort by it.
    return MontarChaveAcesso(31, EncodeDate(2024, 3, 1), "98765432000110", 1, Numero, 1, 12345678, 55, -1);
}

void Manifestacao::Incluir(const TNota& N) {
    empresa_.Conexao().Executar(
        "INSERT INTO manifestacao (Chave_acesso, Cnpj_emitente, Razao, Dtemissao, Valor_nf, Protocolo, "
        "Situacao_Manifest) VALUES (?, '98765432000110', ?, ?, ?, '131240000000001', ?)",
        {QString::fromStdString(N.Chave), QString::fromStdString(N.Razao), QString::fromStdString(N.Emissao), N.Valor,
         QString::fromStdString(N.Situacao)});
}

std::string Manifestacao::Coluna(const std::string& Chave, const std::string& Campo) {
    const auto linhas = empresa_.Conexao().Consultar("SELECT `" + Campo + "` FROM manifestacao WHERE Chave_acesso = ?",
                                                     {QString::fromStdString(Chave)});
    // The marker tells a missing row from an empty column.
    return linhas.empty() ? "<sem linha>" : linhas[0][0].toString().toStdString();
}

void Manifestacao::IrPara(const std::string& Chave) {
    TDataSet& tabela = modulo_.DataSet("TBLMANIFEST");
    if (!tabela.Active()) tabela.Open();
    // A failed ASSERT leaves only this method; the calling test goes on.
    ASSERT_TRUE(tabela.Locate("Chave_acesso", {QString::fromStdString(Chave)})) << Chave;
}

TMesaManifestacao Manifestacao::Mesa(const std::string& Operacao, const std::string& ChaveAtual) {
    // The desk works on the fixture's own objects and its callbacks hold this, so it must not
    // outlive the fixture.
    return {nfe_,
            executor_,
            modulo_.DataSet("TBLMANIFEST"),
            [this](const std::string& Linha) { respostas_.push_back(Linha); },
            [this](int Valor) { progresso_.push_back(Valor); },
            PastaEmpresa(),
            Cnpj,
            31,
            Operacao,
            ChaveAtual};
}

std::string Manifestacao::PastaEmpresa() const { return estacao_.Instalacao() + "/DOCS/EMPRESA/"; }
