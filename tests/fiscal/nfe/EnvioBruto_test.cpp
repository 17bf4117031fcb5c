// The raw send the CT-e, NF-e and MDF-e components share: the caller's request goes unchanged to the caller's
// address and action, and the content of the reply's SOAP Body comes back, whatever its prefix.

#include <gtest/gtest.h>

#include <string>

#include "TestMensagem.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/cte/ROZuCTeWebServices_envio.h"
#include "fiscal/mdfe/ROZuMDFe.h"
#include "fiscal/mdfe/ROZuMDFeWebServices_envio.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/nfe/ROZuNFeWebServices_envio.h"

namespace envio_bruto_test {

namespace {

constexpr const char* Url = "https://servico.teste/bruto";
constexpr const char* Acao = "http://servico.teste/wsdl/Consulta/consultaPropria";
// Two traps for reading the version: xversao comes first and ends in the same letters, and the
// real versao is in single quotes. The answer must be 4.00, not 9.99. Any rewriting of the quotes
// or accents would also break the search for this text in the envelope.
constexpr const char* Pedido = "<pedido xversao=\"9.99\" versao='4.00'><nome>Ação</nome></pedido>";

struct PilhaCTe {
    using Componente = cte::TROZuCTe;
    // The class name that closes the message of a send without an address.
    static constexpr const char* Classe = "TCTeEnvioWebService";
};
struct PilhaNFe {
    using Componente = nfe::TROZuNFe;
    static constexpr const char* Classe = "TNFeEnvioWebService";
};
struct PilhaMDFe {
    using Componente = mdfe::TROZuMDFe;
    static constexpr const char* Classe = "TMDFeEnvioWebService";
};

// The fixture answers in place of the authority: OnTransmit keeps what the component was about to
// send and hands back Resposta. Envio fills the component's raw send service, leaving the call to
// Executar to the test.
template <class Pilha>
class EnvioBruto : public ::testing::Test {
protected:
    typename Pilha::Componente Componente;
    std::string Resposta;  // what the authority answers
    // These stay empty until a transmission happens, which lets a test prove that none did.
    std::string Envelope, UrlUsada, AcaoUsada;

    EnvioBruto() {
        // Resposta is read when the request goes out, not here, so a test sets it after
        // construction and before Executar.
        Componente.OnTransmit = [this](const std::string& Dados, const std::string& U, const std::string& A,
                                       const std::string&, std::string& R, int& Http, int&) {
            Envelope = Dados;
            UrlUsada = U;
            AcaoUsada = A;
            R = Resposta;
            // The status is 200 in every test, so a failure has to come from the content of the
            // reply.
            Http = 200;
        };
    }

    auto& Envio(const std::string& URL = Url) {
        auto& envio = Componente.WebServices().EnvioWebService();
        envio.XMLEnvio = Pedido;
        envio.URLEnvio = URL;
        envio.SoapActionEnvio = Acao;
        return envio;
    }
};

using Pilhas = ::testing::Types<PilhaCTe, PilhaNFe, PilhaMDFe>;
TYPED_TEST_SUITE(EnvioBruto, Pilhas);

TYPED_TEST(EnvioBruto, TheRequestGoesUnchangedAndTheBodyComesBackWhateverItsPrefix) {
    // The prefix is env and the text holds an escaped ampersand: the content must come back
    // without the envelope and with &amp; still escaped.
    this->Resposta =
        "<env:Envelope xmlns:env=\"http://www.w3.org/2003/05/soap-envelope\"><env:Body><resposta>Ação &amp; reação"
        "</resposta></env:Body></env:Envelope>";
    auto& envio = this->Envio();

    ASSERT_TRUE(envio.Executar()) << envio.Msg;

    EXPECT_EQ(this->UrlUsada, Url);
    EXPECT_EQ(this->AcaoUsada, Acao);
    EXPECT_NE(this->Envelope.find(Pedido), std::string::npos) << this->Envelope;
    EXPECT_EQ(envio.Versao(), "4.00");
    EXPECT_EQ(envio.RetWS, "<resposta>Ação &amp; reação</resposta>");
}

TYPED_TEST(EnvioBruto, WithoutAddressOrBodyTheSendFails) {
    EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { this->Envio("").Executar(); }),
              std::string("URL não definida para: ") + TypeParam::Classe);
    // The callback never ran, so the missing address was refused before anything was transmitted.
    EXPECT_TRUE(this->Envelope.empty());

    // Well-formed XML without a SOAP Body, delivered with status 200, must still count as a failed
    // send.
    this->Resposta = "<nada/>";
    const std::string mensagem = MensagemDe<VIVOvOVaRuruvizir>([&] { this->Envio().Executar(); });
    const std::string esperado =
        std::string("WebService: ") + Acao +
        "\r\n- Inativo ou Inoperante tente novamente.\r\nErro ao obter resposta do webservice.";
    // Only the start of the message is fixed; whatever follows it is left open. substr also copes
    // with a message shorter than expected, which then fails the comparison instead of throwing.
    EXPECT_EQ(mensagem.substr(0, esperado.size()), esperado) << mensagem;
}

}  // namespace

}  // namespace envio_bruto_test
