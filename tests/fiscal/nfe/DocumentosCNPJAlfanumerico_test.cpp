// Alphanumeric CNPJs in documents written elsewhere, in the three stacks: every CNPJ element read is written again
// as read, never cut to its digits. The MDF-e layout admits such CNPJs and keeps them without a word; the CT-e and
// NF-e layouts admit digits only, and each such field is refused by name.

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "DocumentoExternoFixture.h"
#include "fiscal/xml/CNPJAlfanumerico.h"
#include "fiscal/xml/XmlDeclaracao.h"

using namespace externo;

namespace {

template <class Pilha>
class DocumentosCNPJAlfanumerico : public ::testing::Test {};
using Pilhas = ::testing::Types<PilhaCTe, PilhaNFe, PilhaMDFe>;
TYPED_TEST_SUITE(DocumentosCNPJAlfanumerico, Pilhas, NomesDasPilhas);

// A valid alphanumeric CNPJ (its check digits follow the letters' rule).
constexpr const char* Alfanumerico = "<CNPJ>12ABC34501DE35</CNPJ>";

size_t Ocorrencias(const std::string& Texto, const std::string& Trecho) {
    size_t n = 0;
    for (size_t p = Texto.find(Trecho); p != std::string::npos; p = Texto.find(Trecho, p + 1)) ++n;
    return n;
}

struct Escrito {
    std::string Xml, Alertas;
};

template <class Pilha>
Escrito LidoEEscrito(const std::string& Xml) {
    typename Pilha::Modelo modelo;
    Ler<Pilha>(modelo, Xml);
    typename Pilha::Escritor W(modelo);
    W.GerarXml();
    return {W.Gerador.ArquivoFormatoXML, W.Gerador.ListaDeAlertas.Text()};
}

}  // namespace

TYPED_TEST(DocumentosCNPJAlfanumerico, EveryCNPJIsWrittenAsReadAndRefusedWhereTheLayoutAdmitsDigitsOnly) {
    using Pilha = TypeParam;
    const std::string xml =
        std::regex_replace(RetirarDeclaracaoXML(Pilha::Assinado()), std::regex("<CNPJ>[0-9]{14}</CNPJ>"), Alfanumerico);
    const size_t campos = Ocorrencias(xml, Alfanumerico);
    ASSERT_GT(campos, 0u);

    const Escrito escrito = LidoEEscrito<Pilha>(xml);
    EXPECT_EQ(Ocorrencias(escrito.Xml, Alfanumerico), campos) << escrito.Xml;
    EXPECT_EQ(Ocorrencias(escrito.Xml, "<CNPJ>1234501</CNPJ>"), 0u);
    const size_t recusas = Ocorrencias(escrito.Alertas, MsgCNPJComLetras);
    if (Pilha::AdmiteCNPJAlfanumerico) {
        EXPECT_EQ(recusas, 0u) << escrito.Alertas;
        EXPECT_EQ(Ocorrencias(escrito.Alertas, "/CNPJ("), 0u) << escrito.Alertas;
    } else {
        EXPECT_EQ(recusas, campos) << escrito.Alertas;
        EXPECT_EQ(Ocorrencias(escrito.Alertas, "/CNPJ(CNPJ"), campos) << escrito.Alertas;
    }
}
