// The CT-e as INI exchange text, whole documents: a road CT-e, a CT-e OS and a GTV-e written and read back into
// the same XML, and INI files of a road CT-e and a CT-e OS read, signed with the test certificate and validated
// against the official schemas. Every case runs under "," and "." as decimal separator.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "CTeFixture.h"
#include "CTeIniFixture.h"
#include "ConhecimentoFixture.h"
#include "EsquemaFixture.h"
#include "Schemas.h"
#include "TestPaths.h"
#include "Xmlsec1.h"
#include "fiscal/cte/ROZuCTe.h"
#include "fiscal/xml/ROZuDFeUtil.h"
#include "platform/rtl/DateTime.h"

namespace rozu_cte_conhecimentos_ini_documento_test {
using namespace cte;
using namespace cte_teste;

namespace {

// Takes whole documents through the INI text and judges them by their XML. One test writes a
// completed fixture document, loads the text into a second component and compares the two XML
// texts and keys. The other loads prepared INI files, then signs and validates the result. Both
// need the schema package, and without it the fixture skips them.
class CTeIniDocumento : public SeparadorDecimal {
protected:
    void SetUp() override {
        // GTEST_SKIP returns from SetUp, so the base is not set up and the test body does not run.
        if (PastaSchemasCTe().empty()) GTEST_SKIP() << "The official CT-e schema package is missing.";
        SeparadorDecimal::SetUp();
    }
};

// The fixture's documents without what the format does not write: the time of the dates, the crossed states and
// the recipient's e-mail.
void SoOQueOFormatoLeva(TCTe& c) {
    // A date without a time is midnight. Any other time would be in the original XML and missing
    // from the one read back.
    c.ide.dhEmi = EncodeDate(2023, 3, 9);
    c.ide.infPercurso.Clear();
    c.dest.email.clear();
}

// Both texts from their first difference on, for the failure message.
std::string Diferenca(const std::string& A, const std::string& B) {
    size_t i = 0;
    while (i < A.size() && i < B.size() && A[i] == B[i]) ++i;
    // Starts 80 characters before the difference to show where it lies, but not before the
    // beginning: a difference at 200 starts the excerpt at 120, one at 50 starts it at 0. The
    // start is never beyond the end of either text, as substr requires.
    const size_t inicio = i < 80 ? 0 : i - 80;
    return "\n  read:     " + A.substr(inicio, 240) + "\n  original: " + B.substr(inicio, 240);
}

void CTeRodoviarioCompleto(TCTe& c) {
    TInfCTeNorm& n = c.infCTeNorm;
    n.infCarga.xOutCat = "FRÁGIL";
    n.infCarga.vCargaAverb = 15432.1;
    TInfQCollectionItem& volumes = n.infCarga.infQ.New();
    volumes.cUnid = uUNIDADE;
    volumes.tpMed = "VOLUMES";
    volumes.qCarga = 42;
    TInfNFeCollectionItem& nfe = n.infDoc.infNFe.New();
    nfe.chave = "35230311444777000161550010000043221000000107";
    nfe.PIN = "4321";
    n.rodo.lota = ltSim;
    n.cobr.fat = {"FAT-1", 1500, 0, 1500};
    n.cobr.dup.New() = {"001", EncodeDate(2023, 4, 9), 750};
    n.cobr.dup.New() = {"002", EncodeDate(2023, 5, 9), 750.5};
    c.autXML.New().CNPJCPF = "11144477735";
    c.compl_.xObs = "Observação: manuseio com atenção";
}

void CTeOSCompleto(TCTe& c) {
    TInfCTeNorm& n = c.infCTeNorm;
    n.infServico.qCarga = 42;
    TinfDocRefCollectionItem& ref = n.infDocRef.New();
    ref.nDoc = "321";
    ref.serie = "1";
    ref.dEmi = EncodeDate(2023, 3, 2);
    ref.vDoc = 1500;
    // Only the three insurance fields that the text of a CT-e OS carries are filled; others would
    // be lost on the way and make the XML differ.
    TSegCollectionItem& seg = n.seg.New();
    seg.respSeg = rsEmitenteCTe;
    seg.xSeg = "SEGURADORA AÇÃO";
    seg.nApol = "APL-1";
    c.imp.infTribFed.vPIS = 9.75;
}

void GTVeCompleto(TCTe& c) {
    // Whole dates again, for the same reason as the date of issue.
    c.ide.dhSaidaOrig = EncodeDate(2023, 3, 9);
    c.ide.dhChegadaDest = EncodeDate(2023, 3, 10);
    TinfEspecieCollectionItem& moeda = c.detGTV.infEspecie.New();
    moeda.tpEspecie = teMoeda;
    moeda.vEspecie = 1234.56;
    moeda.tpNumerario = tnEstrangeiro;
    moeda.xMoedaEstr = "DÓLAR";
    c.detGTV.infVeiculo.New() = {"XYZ9K87", "PR", "87654321"};
}

INSTANTIATE_TEST_SUITE_P(Separadores, CTeIniDocumento, ::testing::Values(',', '.'));

TEST_P(CTeIniDocumento, AWholeDocumentReadBackGivesTheSameXML) {
    struct Caso {
        const char* Nome;
        TModeloCTe Modelo;
        std::function<void(TCTe&)> Completar;
    } casos[] = {
        {"road CT-e", moCTe, CTeRodoviarioCompleto},
        {"CT-e OS", moCTeOS, CTeOSCompleto},
        {"GTV-e", moGTVe, GTVeCompleto},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        ComponenteCTeTeste t(c.Modelo);
        Conhecimento& original = t.NovoDocumento();
        // The fixture's values are reduced first and completed afterwards, so that the additions
        // are not cleared again.
        SoOQueOFormatoLeva(original.CTe);
        c.Completar(original.CTe);
        // The XML must come before the INI text, because generating it gives the document its key.
        const std::string xml = original.GerarXML();

        ComponenteCTeTeste u(c.Modelo);
        ASSERT_TRUE(u.Componente.Conhecimentos().LoadFromIni(original.GerarCTeIni()));
        const Conhecimento& lido = u.Componente.Conhecimentos().Items(0);
        // LoadFromIni has already generated the XML of the document it read. The texts are
        // compared inside EXPECT_TRUE so that a failure shows the short excerpts of Diferenca and
        // not two whole documents.
        EXPECT_TRUE(lido.XMLOriginal() == xml) << Diferenca(lido.XMLOriginal(), xml);
        EXPECT_EQ(lido.NumID(), original.NumID());
    }
}

TEST_P(CTeIniDocumento, AnINIFileGivesADocumentThatSignsAndValidates) {
    struct Caso {
        const char* Arquivo;
        TModeloCTe Modelo;
        // The root element, which is cut out of the signed XML for the schema check.
        const char* Elemento;
        std::function<void(const TCTe&)> Confere;
    } casos[] = {
        {"cte/cte57_rodoviario.ini", moCTe, "CTe",
         [](const TCTe& c) {
             const TInfNFeCollectionItem& nfe = c.infCTeNorm.infDoc.infNFe[0];
             ASSERT_EQ(nfe.infUnidTransp.Count(), 1);
             EXPECT_EQ(nfe.infUnidTransp[0].infUnidCarga[0].lacUnidCarga.Count(), 2);
             // This cargo unit hangs directly on the second NF-e, while the first has its cargo
             // units inside a transport unit.
             EXPECT_EQ(c.infCTeNorm.infDoc.infNFe[1].infUnidCarga[0].tpUnidCarga, ucPallet);
             EXPECT_EQ(c.infCTeNorm.docAnt.emiDocAnt[0].idDocAnt[0].idDocAntEle.Count(), 1);
             EXPECT_EQ(c.infCTeNorm.cobr.dup.Count(), 2);
             EXPECT_EQ(c.compl_.ObsCont[0].xTexto, "PED-7788");
         }},
        {"cte/cteos67_rodoviario.ini", moCTeOS, "CTeOS",
         [](const TCTe& c) {
             EXPECT_EQ(c.ide.infPercurso[0].UFPer, "PR");
             EXPECT_EQ(c.infCTeNorm.rodoOS.veic.prop.xNome, "PROPRIETÁRIO DO ÔNIBUS");
             EXPECT_EQ(c.infCTeNorm.seg.Count(), 1);
             EXPECT_DOUBLE_EQ(c.imp.infTribFed.vINSS, 165);
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Arquivo);
        // The component is deliberately configured for the other model, so that the check of
        // ModeloDF after loading proves that the file's own model was taken over.
        ComponenteCTeTeste t(c.Modelo == moCTe ? moCTeOS : moCTe);
        ASSERT_TRUE(t.Componente.Conhecimentos().LoadFromIni(ArquivoDadosTeste(c.Arquivo)));
        EXPECT_EQ(t.Config().Geral().ModeloDF(), c.Modelo);
        Conhecimento& doc = t.Componente.Conhecimentos().Items(0);
        c.Confere(doc.CTe);
        EXPECT_EQ(doc.CTe.emit.CNPJ, "12345678000195");

        // The signature comes first, since the checks that follow work on the signed document.
        doc.Assinar();
        EXPECT_NO_THROW(doc.Validar()) << doc.ErroValidacaoCompleto();
        // xmlsec1 checks the signature independently of the component that made it.
        EXPECT_TRUE(Xmlsec1Aceita(doc.XMLAssinado(), t.Pasta));
        const std::string xml = doc.XMLAssinado();
        // The accented name must stand in the signed XML as it is, without being altered or
        // escaped.
        EXPECT_NE(xml.find("<xNome>TRANSPORTES AÇÃO LTDA</xNome>"), std::string::npos);
        // A second validation apart from the component's own, against the schema of the model:
        // cte_v3.00.xsd or cteOS_v3.00.xsd. An empty result means no errors, and otherwise the
        // failure shows them.
        EXPECT_EQ(
            ErrosDeEsquema(ExtrairDocumentoXML(xml, c.Elemento, NAME_SPACE_CTE),
                           "PL_CTe_300a_NT2022.001/" + std::string(c.Modelo == moCTe ? "cte" : "cteOS") + "_v3.00.xsd"),
            "");
    }
}

}  // namespace

}  // namespace rozu_cte_conhecimentos_ini_documento_test
