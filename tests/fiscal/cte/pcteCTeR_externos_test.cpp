// Documents written elsewhere, read and written again: nothing may change on the way, no group may appear from
// nowhere, an empty group the schema refuses is left out, and a layout the writer does not know is refused
// instead of written as a mix. (Instants and offsets: tests/fiscal/nfe/LeituraEscrita_test.cpp.)
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CTeFixture.h"
#include "EsquemaFixture.h"
#include "Schemas.h"
#include "TestCertificates.h"
#include "fiscal/cte/pcteCTeR.h"
#include "fiscal/cte/pcteCTeW.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace pcte_cte_r_externos_test {
using namespace cte;
using namespace cte_teste;

namespace {

// The state rules (Sao Paulo -03:00 on any computer) unless another setting is given.
TTimeZoneConf RegrasDosEstados() {
    TTimeZoneConf f;
    f.SetModoDeteccao(tzPCN);
    return f;
}

std::string Escrever(TCTe& CTe, std::string* Alertas = nullptr, const TTimeZoneConf& Fuso = RegrasDosEstados()) {
    TCTeW W(CTe);
    W.Gerador.Opcoes.FusoHorario = Fuso;
    W.GerarXml();
    if (Alertas) *Alertas = W.Gerador.ListaDeAlertas.Text();
    return W.Gerador.ArquivoFormatoXML;
}

void Ler(TCTe& CTe, const std::string& Xml) {
    TCTeR R(CTe);
    R.Leitor.Arquivo = Xml;
    ASSERT_TRUE(R.LerXml());
}

// Read into a fresh model and written again.
std::string IdaEVolta(const std::string& Xml, std::string* Alertas = nullptr,
                      const TTimeZoneConf& Fuso = RegrasDosEstados()) {
    TCTe lido;
    Ler(lido, Xml);
    return Escrever(lido, Alertas, Fuso);
}

class CTeExterno : public ::testing::Test {};

TEST_F(CTeExterno, ObservationFieldNamesComeBackUnchanged) {
    const char* nomes[] = {"Cpo&", "<a> & \"b\" 'c'", "Ação nº 1", "&amp;"};
    for (const char* nome : nomes) {
        SCOPED_TRACE(nome);
        TCTe origem;
        PreencherCTe(origem);
        origem.compl_.ObsCont.New() = {nome, "texto"};
        origem.compl_.ObsFisco.New() = {nome, "fisco"};
        std::string alertas;
        const std::string primeiro = Escrever(origem, &alertas);
        EXPECT_EQ(alertas, "");

        TCTe lido;
        Ler(lido, primeiro);
        ASSERT_EQ(lido.compl_.ObsCont.Count(), 1);
        EXPECT_EQ(lido.compl_.ObsCont[0].xCampo, nome);
        EXPECT_EQ(lido.compl_.ObsFisco[0].xCampo, nome);
        std::string alertasSegundo;
        EXPECT_EQ(Escrever(lido, &alertasSegundo), primeiro);
        EXPECT_EQ(alertasSegundo, "");
    }
}

TEST_F(CTeExterno, ADocumentWithoutComplementGainsNone) {
    TCTe origem;
    PreencherCTe(origem);
    origem.compl_ = TCompl{};
    origem.compl_.Entrega.TipoData = tdNaoInformado;
    origem.compl_.Entrega.TipoHora = thNaoInformado;
    const std::string primeiro = Escrever(origem);
    ASSERT_EQ(primeiro.find("<compl>"), std::string::npos);
    EXPECT_EQ(IdaEVolta(primeiro), primeiro);
}

// The schema asks for at least one document inside infDoc: a CT-e without documents leaves the group out and
// stays valid on the way back.
TEST_F(CTeExterno, ADocumentWithoutDocumentsIsValidAndStaysSo) {
    if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(cryOpenSSL);
    ssl.SetArquivoPFX(CertificadoTeste("a1.pfx"));
    ssl.SetSenha(SenhaCertificadoTeste);
    ssl.SetSSLXmlSignLib(xsLibXml2);

    TCTe origem;
    PreencherCTe(origem);
    origem.infCTeNorm.infDoc.infNFe.Clear();
    const std::string primeiro = Escrever(origem);
    EXPECT_EQ(primeiro.find("<infDoc"), std::string::npos);
    const std::string segundo = IdaEVolta(primeiro);
    EXPECT_EQ(segundo, primeiro);
    for (const std::string& xml : {primeiro, segundo})
        EXPECT_EQ(ErrosDeEsquema(ssl.Assinar(xml, "CTe", "infCte"), "PL_CTe_300a_NT2022.001/cte_v3.00.xsd"), "");
}

TEST_F(CTeExterno, ALayoutTheWriterDoesNotKnowIsRefused) {
    TCTe origem;
    PreencherCTe(origem);
    const std::string v400 = StringReplace(Escrever(origem), "versao=\"3.00\"", "versao=\"4.00\"");
    TCTe lido;
    Ler(lido, v400);
    EXPECT_DOUBLE_EQ(lido.infCTe.versao, 4.0);
    TCTeW W(lido);
    try {
        W.GerarXml();
        ADD_FAILURE() << "written as " << W.Gerador.ArquivoFormatoXML;
    } catch (const EROZuException& e) {
        EXPECT_STREQ(e.what(), "Versão 4.00 do leiaute do CT-e não é suportada pelo gerador (versões 2.00 e 3.00)");
    }
}

}  // namespace

}  // namespace pcte_cte_r_externos_test
