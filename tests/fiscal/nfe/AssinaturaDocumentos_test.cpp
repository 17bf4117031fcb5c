// What the CT-e, NF-e and MDF-e documents do alike when signed: where the signed file goes, the certificate's
// company, and the signature check of a changed text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PilhasDocumentos.h"
#include "TestMensagem.h"
#include "fiscal/xml/ROZuDFeUtil.h"
#include "platform/rtl/Arquivos.h"

using namespace pilhas_teste;

namespace {

constexpr const char* CRLF = "\r\n";

template <class P>
class AssinaturaDocumentos : public TestePilha<P> {};
TYPED_TEST_SUITE(AssinaturaDocumentos, Pilhas, NomesDasPilhas);

TYPED_TEST(AssinaturaDocumentos, TheSignedFileGoesIntoTheDatedFolderOnlyWhenSavingAndNotOnlyProcessed) {
    using P = TypeParam;
    const struct {
        bool Salvar;
        bool ApenasProcessados;
        bool Gravado;
    } casos[] = {{true, false, true}, {false, false, false}, {true, true, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << "Salvar " << c.Salvar << ", only processed " << c.ApenasProcessados);
        typename P::Teste t;
        t.Config().Arquivos().Salvar = c.Salvar;
        P::SalvarApenasProcessados(t, c.ApenasProcessados);
        P::SalvarPorEmissao(t);
        t.Config().Arquivos().SetSepararPorMes(true);
        auto& doc = P::Novo(t, 1);
        doc.Assinar();

        const std::vector<std::string> esperados =
            c.Gravado ? std::vector<std::string>{t.Pasta + P::PastaDoMes + doc.NumID() + P::Sufixo + ".xml"}
                      : std::vector<std::string>{};
        EXPECT_EQ(ArquivosAbaixo(t.Pasta + P::PastaDocumentos), esperados);
        EXPECT_EQ(doc.NomeArq, "");
        if (c.Gravado) {
            EXPECT_EQ(LerArquivoBytes(esperados[0]), doc.XMLAssinado());
        }
    }
}

TYPED_TEST(AssinaturaDocumentos, AnIssuerOfAnotherCompanyIsRefusedUnlessAHookSigns) {
    using P = TypeParam;
    typename P::Teste t;
    t.Config().Arquivos().Salvar = true;
    auto& doc = P::Novo(t, 1);
    P::CNPJEmitente(doc) = "11222333000181";
    EXPECT_EQ(MensagemDe<VIVOvOVaRuruvizir>([&] { doc.Assinar(); }),
              "O CNPJ do Documento é diferente do CNPJ do Certificado Digital");
    EXPECT_EQ(doc.XMLOriginal(), "");
    EXPECT_EQ(ArquivosAbaixo(t.Pasta + P::PastaDocumentos), std::vector<std::string>{});
    EXPECT_EQ(ArquivosAbaixo(t.Pasta + "/docs"), std::vector<std::string>{});

    // A hook that leaves the text alone lets the facade sign it, without the company check.
    int chamadas = 0;
    t.Componente.SetOnAntesDeAssinar([&](std::string&, const std::string&, const std::string&, const std::string&,
                                         const std::string&, const std::string&) { ++chamadas; });
    EXPECT_NO_THROW(doc.Assinar());
    EXPECT_EQ(chamadas, 1);
    EXPECT_TRUE(XMLPossuiAssinatura(doc.XMLAssinado()));
}

TYPED_TEST(AssinaturaDocumentos, VerificarAssinaturaReportsAChangeInsideTheSignedGroupWithoutRaising) {
    using P = TypeParam;
    typename P::Teste t;
    auto& lista = P::Lista(t.Componente);
    auto& doc = P::Novo(t, 1);
    doc.Assinar();
    std::string erros;
    EXPECT_TRUE(lista.VerificarAssinatura(erros));
    EXPECT_EQ(erros, "");

    // One letter of the issuer's name changed.
    std::string alterado = doc.XMLAssinado();
    const size_t p = alterado.find("<xNome>" + P::Emitente(doc));
    ASSERT_NE(p, std::string::npos);
    alterado[p + 8] = alterado[p + 8] == 'X' ? 'Y' : 'X';
    doc.SetXMLOriginal(alterado);
    ASSERT_EQ(doc.XMLAssinado(), alterado);

    bool valida = true;
    EXPECT_NO_THROW(valida = doc.VerificarAssinatura());
    EXPECT_FALSE(valida);
    const std::string inicio = P::FalhaDeAssinatura + std::to_string(P::Numero(doc)) + CRLF;
    EXPECT_EQ(doc.ErroValidacao().rfind(inicio, 0), 0u) << doc.ErroValidacao();
    EXPECT_GT(doc.ErroValidacao().size(), inicio.size());

    EXPECT_FALSE(lista.VerificarAssinatura(erros));
    EXPECT_EQ(erros, doc.ErroValidacao() + CRLF);

    lista.Clear();
    EXPECT_FALSE(lista.VerificarAssinatura(erros));
    EXPECT_EQ(erros, P::NenhumCarregado);
}

}  // namespace
