// The NF-e as INI exchange text for a whole document: a file read, signed, validated and sent through its XML
// back to the same text. Every case runs under "," and "." as decimal separator.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "IniTeste.h"
#include "NFeFixture.h"
#include "NotaFiscalFixture.h"
#include "TestPaths.h"
#include "fiscal/nfe/ROZuNFe.h"
#include "platform/rtl/Arquivos.h"

namespace rozu_nfe_notas_fiscais_ini_documento_test {
using namespace nfe;
using namespace nfe_teste;

namespace {

class NFeIniDocumento : public ini_teste::SeparadorDecimal {
protected:
    // The text of a file kept with "," as decimal separator, its numbers under the running one.
    static std::string ComSeparadorEmUso(const std::string& Texto) {
        static const std::regex Numero("^([^=\r\n]+=-?[0-9]+),([0-9]+\r)$", std::regex::multiline);
        return std::regex_replace(Texto, Numero, "$1" + Dec(",").substr(0, 1) + "$2");
    }
};

INSTANTIATE_TEST_SUITE_P(Separadores, NFeIniDocumento, ::testing::Values(',', '.'));

// The files are in the writer's own form: with the values as the XML carries them (digits of the issuer's IE and
// phone, the homologation names) and the key of their document, they come back key for key.
TEST_P(NFeIniDocumento, AWholeDocumentGoesThroughItsSignedXMLBackToTheSameText) {
    const struct {
        const char* Arquivo;
        TpcnModeloDF Modelo;
    } casos[] = {{"nfe/nfe55_completa.ini", moNFe}, {"nfe/nfce65_completa.ini", moNFCe}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Arquivo);
        const std::string arquivo = ArquivoDadosTeste(c.Arquivo);
        ComponenteNFeTeste t(c.Modelo);
        ASSERT_TRUE(t.Componente.NotasFiscais().LoadFromIni(arquivo));
        NotaFiscal& nota = t.Componente.NotasFiscais().Items(0);
        nota.Assinar();
        EXPECT_NO_THROW(nota.Validar()) << nota.ErroValidacaoCompleto();
        EXPECT_TRUE(Xmlsec1AceitaNFe(nota.XMLAssinado(), t.Pasta)) << nota.XMLAssinado();

        ComponenteNFeTeste outro(c.Modelo);
        ASSERT_TRUE(outro.Componente.NotasFiscais().LoadFromString(nota.XMLAssinado()));
        EXPECT_EQ(outro.Componente.NotasFiscais().GerarIni(), ComSeparadorEmUso(LerArquivoTexto(arquivo)));
    }
}

}  // namespace

}  // namespace rozu_nfe_notas_fiscais_ini_documento_test
