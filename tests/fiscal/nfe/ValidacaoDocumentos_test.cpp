// What the CT-e, NF-e and MDF-e documents do alike when the schema check fails: the failure names the document
// and carries the writer's alerts, the validator's own text goes along only when asked, and a text without the
// document element fails.
#include <gtest/gtest.h>

#include <string>

#include "PilhasDocumentos.h"
#include "TestMensagem.h"
#include "platform/rtl/TextUtil.h"

namespace validacao_documentos_test {
using namespace pilhas_teste;

namespace {

constexpr const char* CRLF = "\r\n";

template <class P>
class ValidacaoDocumentos : public TestePilha<P> {};
TYPED_TEST_SUITE(ValidacaoDocumentos, Pilhas, NomesDasPilhas);

TYPED_TEST(ValidacaoDocumentos, ADataFailureCarriesTheAlertsAndTheValidatorTextOnlyWhenAsked) {
    using P = TypeParam;
    for (const bool exibir : {true, false}) {
        SCOPED_TRACE(exibir ? "ExibirErroSchema on" : "ExibirErroSchema off");
        typename P::Teste t;
        t.Config().Geral().ExibirErroSchema = exibir;
        auto& doc = P::Novo(t, 321);
        P::Emitente(doc) = "";
        doc.GerarXML();
        ASSERT_NE(doc.Alertas(), "");

        const std::string mensagem = MensagemDe<typename P::Excecao>([&] { doc.Validar(); });
        const std::string esperado = P::FalhaDeDados + std::to_string(P::Numero(doc)) + CRLF + doc.Alertas();
        EXPECT_EQ(doc.ErroValidacao(), esperado);
        EXPECT_EQ(doc.ErroValidacaoCompleto().rfind(esperado + CRLF, 0), 0u);
        EXPECT_GT(doc.ErroValidacaoCompleto().size(), (esperado + CRLF).size());
        EXPECT_EQ(mensagem, exibir ? doc.ErroValidacaoCompleto() : esperado);
    }
}

TYPED_TEST(ValidacaoDocumentos, ATextWithoutTheDocumentElementFails) {
    using P = TypeParam;
    typename P::Teste t;
    auto& doc = P::Novo(t, 1);
    // The signed element's namespace and name ("namespace:name"), under another root.
    const std::string assinado = P::ElementoAssinado;
    const size_t dois = assinado.rfind(':');
    doc.SetXMLOriginal("<outro xmlns=\"" + assinado.substr(0, dois) + "\"><" + assinado.substr(dois + 1) +
                       "/></outro>");
    EXPECT_THROW(doc.Validar(), typename P::Excecao);
    EXPECT_TRUE(EndsStr(std::string(P::Raiz) + " não encontrada no XML", doc.ErroValidacaoCompleto()))
        << doc.ErroValidacaoCompleto();
}

}  // namespace

}  // namespace validacao_documentos_test
