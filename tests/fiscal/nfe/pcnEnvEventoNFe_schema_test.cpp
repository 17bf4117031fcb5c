// Every kind of batch, each evento signed over its infEvento through the facade with the test A1 certificate and
// put back, against the official event schemas; xmlsec1 verifies each signature. The event packages stay in
// their own folders: they ship a tiposBasico_v1.03.xsd that differs from the NF-e package's.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "EsquemaFixture.h"
#include "EventoNFeFixture.h"
#include "NFeFixture.h"
#include "Programa.h"
#include "TestCertificates.h"
#include "TestPaths.h"
#include "fiscal/dfe/ROZuDFeSSL.h"
#include "fiscal/nfe/pcnEnvEventoNFe.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace pcn_env_evento_nfe_schema_test {
using namespace nfe;

namespace {

// The batch with its evento signed in place.
std::string LoteAssinado(const std::string& Lote) {
    const std::string Evento = TextoEntreMarcas(Lote, "<evento ", "</evento>", true);
    const std::string Assinado = AssinadorNFe().Assinar(Evento, "evento", "infEvento");
    return StringReplace(Lote, Evento, Assinado, false);
}

bool Xmlsec1Aceita(const std::string& Xml) {
    const std::string Arquivo = PastaTemporariaTeste() + "/lote.xml";
    GravarArquivoAtomico(Arquivo, Xml);
    try {
        ExecutarPrograma({"xmlsec1", "--verify", "--trusted-pem", CertificadoTeste("ca.pem"), "--id-attr:Id",
                          "http://www.portalfiscal.inf.br/nfe:infEvento", Arquivo});
        return true;
    } catch (const std::runtime_error&) {
        return false;
    }
}

// The details group alone, in the namespace it has inside the batch.
std::string DetalheComNamespace(const std::string& Xml) {
    return StringReplace(TextoEntreMarcas(Xml, "<detEvento ", "</detEvento>", true), "<detEvento ",
                         "<detEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" ", false);
}

void Autor(TDetEvento& d) {
    d.cOrgaoAutor = 35;
    d.tpAutor = taEmpresaEmitente;
    d.verAplic = "TALVI 1.0";
}

struct CasoEsquema {
    const char* Nome;
    TpcnTpEvento Tipo;
    const char* Esquema;
    std::function<void(TInfEvento&)> Preparar;
    const char* EsquemaDetalhe = nullptr;
    const char* Alerta = nullptr;  // the writer's one alert, when the schema asks for what the layout refuses
};

const CasoEsquema Casos[] = {
    {"correction letter", teCCe, "Evento_CCe_PL_v1.01/envCCe_v1.00.xsd",
     [](TInfEvento& e) {
         e.detEvento.xCorrecao = "Ação de correção do endereço de entrega";
         e.detEvento.SetxCondUso("");
     }},
    {"cancellation", teCancelamento, "Evento_Canc_PL_v1.01_NT_2018_004/envEventoCancNFe_v1.00.xsd",
     [](TInfEvento& e) {
         e.detEvento.nProt = "135240000000001";
         e.detEvento.xJust = "Cancelamento por erro de digitação";
     }},
    {"cancellation by substitution", teCancSubst, "Evento_CancSubst_v1.01_NT_2018_004/envEventoCancSubst_v1.00.xsd",
     [](TInfEvento& e) {
         Autor(e.detEvento);
         e.detEvento.nProt = "135240000000001";
         e.detEvento.xJust = "Substituída pela nota correta";
         e.detEvento.chNFeRef = ChaveNFe(35, 65, 2);
         e.chNFe = ChaveNFe(35, 65);
     }},
    {"confirmation", teManifDestConfirmacao, "Evento_ManifestaDest_PL_v1.01/envConfRecebto_v1.00.xsd",
     [](TInfEvento& e) { e.SetcOrgao(91); }},
    {"awareness", teManifDestCiencia, "Evento_ManifestaDest_PL_v1.01/envConfRecebto_v1.00.xsd",
     [](TInfEvento& e) { e.SetcOrgao(91); }},
    {"non-recognition", teManifDestDesconhecimento, "Evento_ManifestaDest_PL_v1.01/envConfRecebto_v1.00.xsd",
     [](TInfEvento& e) { e.SetcOrgao(91); }},
    {"operation not performed", teManifDestOperNaoRealizada, "Evento_ManifestaDest_PL_v1.01/envConfRecebto_v1.00.xsd",
     [](TInfEvento& e) {
         e.SetcOrgao(91);
         e.detEvento.xJust = "Mercadoria não foi entregue";
     }},
    {"EPEC of an NF-e", teEPECNFe, "Evento_EPEC_PL_v1.01/envEPEC_v1.00.xsd",
     [](TInfEvento& e) {
         e.SetcOrgao(91);
         Autor(e.detEvento);
         e.detEvento.dhEmi = DataEvento();
         e.detEvento.tpNF = tnSaida;
         e.detEvento.IE = "111222333444";
         e.detEvento.dest.UF = "RJ";
         e.detEvento.dest.CNPJCPF = "11222333000181";
         e.detEvento.dest.IE = "12345678";
         e.detEvento.vNF = 1234.56;
         e.detEvento.vICMS = 222.22;
         e.detEvento.vST = 0;
     }},
    {"delivery proof", teComprEntregaNFe, "Evento_EntregaNFe_PL_v1.01/envEventoEntregaNFe_v1.00.xsd",
     [](TInfEvento& e) {
         Autor(e.detEvento);
         e.detEvento.dhEntrega = DataEvento();
         e.detEvento.nDoc = "12345678909";
         e.detEvento.xNome = "João da Silva";
         e.detEvento.latGPS = -23.550520;
         e.detEvento.longGPS = -46.633308;
         // The schema's length facet counts the octets of a base64Binary, so it takes 28 bytes (40 characters)
         // where the layout means a SHA-1 of 28 characters: the writer alerts on this value, the schema passes it.
         e.detEvento.hashComprovante = "MDEyMzQ1Njc4OTAxMjM0NTY3ODkwMTIzNDU2Nw==";
         e.detEvento.dhHashComprovante = DataEvento();
     },
     "Evento_EntregaNFe_PL_v1.01/e110130_v1.00.xsd", "ID:P35/hashComprovante"},
    {"interested party", teAtorInteressadoNFe, "Evento_AtorInteressado_PL_v1.02/envEventoAtorInteressado_v1.00.xsd",
     [](TInfEvento& e) {
         e.SetcOrgao(91);
         Autor(e.detEvento);
         e.detEvento.autXML.New().CNPJCPF = "11222333000181";  // the schema takes one party per event
         e.detEvento.tpAutorizacao = taPermite;
     }},
};

TEST(TEventoNFeEsquema, EverySignedBatchIsValidAndItsSignatureVerifies) {
    for (const CasoEsquema& Caso : Casos) {
        SCOPED_TRACE(Caso.Nome);
        TEventoNFe Lote = LoteComUmEvento(Caso.Tipo);
        // The texts go out with their accents, which every event's schema takes.
        Lote.Gerador.Opcoes.RetirarAcentos = false;
        Caso.Preparar(Lote.Evento[0].InfEvento);
        const bool Resultado = Lote.GerarXML();
        if (Caso.Alerta) {
            EXPECT_FALSE(Resultado);
            ASSERT_EQ(Lote.Gerador.ListaDeAlertas.Count(), 1);
            EXPECT_NE(Lote.Gerador.ListaDeAlertas.Text().find(Caso.Alerta), std::string::npos)
                << Lote.Gerador.ListaDeAlertas.Text();
        } else {
            EXPECT_TRUE(Resultado) << Lote.Gerador.ListaDeAlertas.Text();
        }

        const std::string Assinado = LoteAssinado(Lote.Gerador.ArquivoFormatoXML);
        EXPECT_NE(Assinado.find("</infEvento><Signature"), std::string::npos) << Assinado;
        EXPECT_EQ(ErrosDeEsquema(Assinado, Caso.Esquema), "") << Assinado;
        if (Caso.EsquemaDetalhe) {
            EXPECT_EQ(ErrosDeEsquema(DetalheComNamespace(Assinado), Caso.EsquemaDetalhe), "");
        }
        EXPECT_TRUE(Xmlsec1Aceita(Assinado));
    }
}

}  // namespace

// A correction letter written elsewhere, with the conditions of use in their accented official form, read into a
// batch and written again under the default options (accents folded): the fixed text keeps its accents and the
// schema takes it; signed, every text goes out as signed and xmlsec1 verifies it; unsigned, the correction typed
// is folded, with an alert. Its date-time keeps the offset it was written with.
TEST(TEventoNFeEsquema, ACorrectionLetterReadKeepsItsOfficialTextAndItsSignature) {
    const std::string lido = LerArquivoBytes(ArquivoDadosTeste("nfe/evento110110_cce.xml"));
    const std::string condicoes = TextoEntreMarcas(lido, "<xCondUso>", "</xCondUso>", true);
    ASSERT_NE(condicoes.find("Correção é disciplinada pelo § 1º-A"), std::string::npos);
    const struct {
        const char* caso;
        std::string texto;
        const char* xCorrecao;
        size_t alertas;
    } casos[] = {
        {"signed", AssinadorNFe().Assinar(lido, "evento", "infEvento"),
         "<xCorrecao>Correção do endereço de entrega: Rua da Consolação, 1200</xCorrecao>", 0},
        {"unsigned", lido, "<xCorrecao>Correcao do endereco de entrega: Rua da Consolacao, 1200</xCorrecao>", 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        TEventoNFe Lote;
        Lote.Versao = "1.00";
        Lote.LerXMLFromString(c.texto);
        ASSERT_TRUE(Lote.Gerador.Opcoes.RetirarAcentos);
        EXPECT_EQ(Lote.GerarXML(), c.alertas == 0);
        EXPECT_EQ(Lote.Gerador.ListaDeAlertas.Count(), static_cast<int>(c.alertas));
        const std::string& escrito = Lote.Gerador.ArquivoFormatoXML;
        EXPECT_NE(escrito.find(condicoes), std::string::npos) << escrito;
        EXPECT_NE(escrito.find(c.xCorrecao), std::string::npos) << escrito;
        EXPECT_NE(escrito.find("<dhEvento>2018-12-15T08:00:00-05:00</dhEvento>"), std::string::npos) << escrito;
        const std::string assinado = c.alertas == 0 ? escrito : LoteAssinado(escrito);
        EXPECT_EQ(ErrosDeEsquema(assinado, "Evento_CCe_PL_v1.01/envCCe_v1.00.xsd"), "");
        EXPECT_TRUE(Xmlsec1Aceita(assinado));
    }
}

}  // namespace pcn_env_evento_nfe_schema_test
