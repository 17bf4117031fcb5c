// The MDF-e as INI exchange text: the written text, the defaults and the version of a read, the input forms and
// their failures. Every case runs under "," and "." as decimal separator.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "MDFeFixture.h"
#include "ManifestoFixture.h"
#include "ManifestoIniFixture.h"
#include "TestMensagem.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/ConfiguracaoFormato.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace rozu_mdfe_manifestos_ini_test {
using namespace mdfe;
using namespace mdfe_teste;

namespace {

// The parameter is the decimal separator character itself, so a case can ask GetParam() which one
// is in force, as the read under the opposite separator does.
class MDFeIni : public SeparadorDecimal {};

// Adds a filled manifest of layout 3.0 to the list of t and generates its XML, because the INI
// text needs a key and only a generated manifest has one. The reference points into the list of t,
// so it must not outlive t or a Clear of that list.
Manifesto& Gerado(ComponenteMDFeTeste& t, TModalMDFe Modal = moRodoviario) {
    Manifesto& m = t.Componente.Manifestos().Add();
    PreencherMDFe(m.MDFe, Modal, 3.0);
    m.GerarXML();
    return m;
}

INSTANTIATE_TEST_SUITE_P(Separadores, MDFeIni, ::testing::Values(',', '.'));

// ---------------------------------------------------------------------------------------------------------------
// Written text

TEST_P(MDFeIni, AManifestNeverGeneratedHasNoKeyToWrite) {
    ComponenteMDFeTeste t;
    t.Componente.Manifestos().Add();
    const std::string esperada = "MDFe Inconsistente para gerar INI. Chave Inválida.";
    EXPECT_EQ(MensagemDe<EROZuMDFeException>([&] { t.Componente.Manifestos().Items(0).GerarMDFeIni(); }), esperada);
    // One item without a key is enough for the whole list to be refused, with the same message as
    // the item alone.
    EXPECT_EQ(MensagemDe<EROZuMDFeException>([&] { t.Componente.Manifestos().GerarIni(); }), esperada);
    t.Componente.Manifestos().Clear();
    // An empty list has no key to miss, so it gives an empty text instead of the exception.
    EXPECT_EQ(t.Componente.Manifestos().GerarIni(), "");
}

TEST_P(MDFeIni, WrittenTextHasOneLinePerKeyInTheSectionOrder) {
    ComponenteMDFeTeste t;
    Manifesto& m = t.Componente.Manifestos().Add();
    PreencherMDFe(m.MDFe, moRodoviario, 3.0);
    // An amount with a fraction is needed here, since a whole number would not show which decimal
    // separator was written.
    m.MDFe.tot.vCarga = 1500.75;
    m.GerarXML();
    const std::string texto = m.GerarMDFeIni();
    EXPECT_EQ(texto, t.Componente.Manifestos().GerarIni());

    EXPECT_TRUE(StartsStr("[ide]\r\ncUF=31\r\ntpEmit=1\r\n", texto));
    // Sections follow each other directly: two line ends in a row would mean a blank line between
    // them.
    EXPECT_EQ(texto.find("\r\n\r\n"), std::string::npos);
    EXPECT_TRUE(EndsStr("\r\n", texto));
    // With each CRLF pair taken out, a CR or LF that is still found would be a lone one, so this
    // proves that lines end in the pair only.
    EXPECT_EQ(StringReplace(texto, "\r\n", "").find_first_of("\r\n"), std::string::npos);
    EXPECT_NE(texto.find("\r\ndhEmi=09/03/2024\r\n"), std::string::npos);
    EXPECT_NE(texto.find("\r\nvCarga=" + Dec("1500,75") + "\r\n"), std::string::npos);
    // A field without a value still gets its line, with nothing after the equals sign.
    EXPECT_NE(texto.find("\r\nxCpl=\r\n"), std::string::npos);
    // "CNPJ=" takes 5 characters, the number 14 and the carriage return 1, which makes the 20
    // compared. The check therefore fixes both the first key of the section and the end of its
    // value.
    EXPECT_EQ(LinhasDaSecao(texto, "emit").substr(0, 20), "CNPJ=12345678000195\r");

    // Comparing the full list fixes the order and also rules out extra sections. A nested section
    // carries the number of its parent before its own: Comp001001 is the first entry below
    // infPag001, and infCTe001001 the first below DESC001. Most numbers have three digits, but
    // reboque01 has two.
    const std::vector<std::string> esperadas = {"ide",
                                                "CARR001",
                                                "emit",
                                                "Rodo",
                                                "infANTT",
                                                "infCIOT001",
                                                "valePed",
                                                "disp001",
                                                "infContratante001",
                                                "infPag001",
                                                "Comp001001",
                                                "infPrazo001001",
                                                "infBanc001",
                                                "veicTracao",
                                                "moto001",
                                                "reboque01",
                                                "lacRodo001",
                                                "DESC001",
                                                "infCTe001001",
                                                "infEntregaParcial001001",
                                                "prodPred",
                                                "infLocalCarrega",
                                                "infLocalDescarrega",
                                                "tot",
                                                "infAdic",
                                                "infRespTec",
                                                "procMDFe"};
    EXPECT_EQ(Secoes(texto), esperadas);
}

TEST_P(MDFeIni, ADecimalIsReadUnderEitherSeparator) {
    ComponenteMDFeTeste t;
    Manifesto& m = t.Componente.Manifestos().Add();
    PreencherMDFe(m.MDFe, moRodoviario, 3.0);
    m.MDFe.tot.vCarga = 1500.75;
    m.GerarXML();
    const std::string texto = m.GerarMDFeIni();

    // The reader gets the opposite decimal separator, and the one used for writing becomes its
    // thousands mark. A text with 1500,75 is then read where "," groups thousands; a reader that
    // merely dropped that mark would get 150075 instead of 1500.75.
    TConfiguracaoFormato outro;
    outro.SeparadorDecimal = GetParam() == ',' ? '.' : ',';
    outro.SeparadorMilhar = GetParam();
    // The switch has to fall between writing and reading: any earlier and the text would already
    // be written with the new separator.
    DefinirConfiguracaoFormato(outro);
    // A second component starts with an empty list, so the amount found in it can come only from
    // the text.
    ComponenteMDFeTeste leitor;
    ASSERT_TRUE(leitor.Componente.Manifestos().LoadFromIni(texto));
    EXPECT_DOUBLE_EQ(leitor.Componente.Manifestos().Items(0).MDFe.tot.vCarga, 1500.75);
}

TEST_P(MDFeIni, AnAirManifestWritesItsOwnGroupOnly) {
    ComponenteMDFeTeste t;
    const std::string texto = Gerado(t, moAereo).GerarMDFeIni();
    EXPECT_EQ(LinhasDaSecao(texto, "aereo"),
              "nac=PR\r\nmatr=ABCDE\r\nnVoo=AB1234\r\ncAerEmb=SBCF\r\ncAerDes=SBGR\r\ndVoo=09/03/2024\r\n");
    // These sections belong to the other modes of transport. Writing them empty would be wrong
    // too, so their mere presence fails the case.
    for (const char* secao : {"Rodo", "infANTT", "valePed", "veicTracao", "aquav", "ferrov"}) {
        SCOPED_TRACE(secao);
        EXPECT_FALSE(TemSecao(texto, secao));
    }

    ComponenteMDFeTeste leitor;
    ASSERT_TRUE(leitor.Componente.Manifestos().LoadFromIni(texto));
    const TMDFe& lido = leitor.Componente.Manifestos().Items(0).MDFe;
    EXPECT_EQ(lido.Ide.modal, moAereo);
    EXPECT_EQ(lido.aereo.matr, "ABCDE");
    EXPECT_EQ(lido.aereo.dVoo, EncodeDate(2024, 3, 9));
    // The road group exists in the model for every mode, so after reading an air manifest it must
    // still be blank rather than filled with defaults.
    EXPECT_TRUE(lido.rodo.infANTT.RNTRC.empty());
    EXPECT_TRUE(lido.rodo.veicTracao.placa.empty());
    EXPECT_EQ(lido.rodo.infANTT.infPag.Count(), 0);
}

TEST_P(MDFeIni, ALineBreakOrEscapeInsideAValueSurvivesTheRoundTrip) {
    ComponenteMDFeTeste t;
    Manifesto& m = t.Componente.Manifestos().Add();
    PreencherMDFe(m.MDFe, moRodoviario, 3.0);
    // The value holds a real line break, but the x41 after the doubled backslash is four plain
    // characters. In the text CR becomes \x0D, LF becomes \x0A and the backslash itself \x5C,
    // while quotes and accented letters stay. If the backslash were left as it is, the reader
    // would take \x41 for the letter A and the value would change.
    m.MDFe.infAdic.infCpl = "linha 1\r\nlinha 2 \\x41 \"Ação\"";
    m.GerarXML();
    const std::string texto = m.GerarMDFeIni();
    EXPECT_NE(texto.find("\r\ninfCpl=linha 1\\x0D\\x0Alinha 2 \\x5Cx41 \"Ação\"\r\n"), std::string::npos);

    ComponenteMDFeTeste leitor;
    ASSERT_TRUE(leitor.Componente.Manifestos().LoadFromIni(texto));
    // The comparison is with the source model, so escaping and unescaping have to cancel out
    // exactly.
    EXPECT_EQ(leitor.Componente.Manifestos().Items(0).MDFe.infAdic.infCpl, m.MDFe.infAdic.infCpl);
}

// ---------------------------------------------------------------------------------------------------------------
// Reading: defaults and the component's version

TEST_P(MDFeIni, IdeAndEmitAloneGiveTheDefaults) {
    ComponenteMDFeTeste t;
    Manifesto& m = t.Componente.Manifestos().Add();
    // Presets of the item are overwritten by the read defaults.
    m.MDFe.Ide.verProc = "outro";
    m.MDFe.Ide.modelo = "57";
    m.MDFe.Ide.tpEmit = teTranspCargaPropria;
    // Both sections are present but nearly empty: only the state of the issuer is given, so every
    // other value checked below has to come from the defaults.
    ASSERT_TRUE(m.LerArqIni("[ide]\r\n[emit]\r\nUF=MG\r\n"));

    const TIde& ide = m.MDFe.Ide;
    EXPECT_EQ(ide.modal, moRodoviario);
    EXPECT_EQ(ide.tpTransp, ttETC);
    EXPECT_EQ(ide.serie, 1);
    EXPECT_EQ(ide.modelo, "58");
    EXPECT_EQ(ide.tpEmit, teTransportadora);
    EXPECT_EQ(ide.procEmi, peAplicativoContribuinte);
    EXPECT_EQ(ide.verProc, "ROZuMDFe");
    EXPECT_EQ(ide.tpEmis, teNormal);
    // A date missing from the text stays 0, the empty date, and is not replaced by the current
    // time.
    EXPECT_EQ(ide.dhEmi, 0);
    EXPECT_EQ(ide.dhIniViagem, 0);
    EXPECT_EQ(ide.indCanalVerde, tiNao);
    // The [ide] section names no state, so 31, the code of Minas Gerais, is derived from UF=MG in
    // [emit].
    EXPECT_EQ(ide.cUF, 31);
    EXPECT_EQ(m.MDFe.rodo.veicTracao.prop.IE, "");
    // Reading also generates: without a call to GerarXML here, the item has its 44-digit key,
    // which opens with the state code 31, and an XML whose Id carries that key.
    EXPECT_EQ(m.NumID().size(), 44u);
    EXPECT_TRUE(StartsStr("31", m.NumID()));
    EXPECT_NE(m.XMLOriginal().find("Id=\"MDFe" + m.NumID() + "\""), std::string::npos);
}

TEST_P(MDFeIni, TheVersionOfTheTextSetsTheComponentsVersion) {
    // Antes is chosen to differ from Depois wherever the text should change the version, so a
    // reader that ignored the section would fail. The two rows without infMDFe start from
    // different versions to show that either one is kept.
    const struct {
        const char* Caso;
        std::string Secao;
        TVersaoMDFe Antes, Depois;
    } casos[] = {
        {"3.00", "[infMDFe]\r\nversao=3.00\r\n", ve100, ve300},
        {"3,00", "[infMDFe]\r\nversao=3,00\r\n", ve100, ve300},
        {"2.00 names no version of its own", "[infMDFe]\r\nversao=2.00\r\n", ve300, ve100},
        {"no infMDFe", "", ve100, ve100},
        {"no infMDFe", "", ve300, ve300},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        ComponenteMDFeTeste t;
        t.Config().Geral().VersaoDF = c.Antes;
        ASSERT_TRUE(t.Componente.Manifestos().LoadFromIni(c.Secao + IniMinimo()));
        EXPECT_EQ(t.Config().Geral().VersaoDF, c.Depois);
        // The version of the item follows the component and not the text: for 2.00 the component
        // falls back to ve100, and the item gets the number of ve100, not 2.0.
        EXPECT_DOUBLE_EQ(t.Componente.Manifestos().Items(0).MDFe.infMDFe.versao, VersaoMDFeToDbl(c.Depois));
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Input forms and failures

TEST_P(MDFeIni, RefusedInputLeavesTheListAndTheVersionAsTheyWere) {
    // An empty Mensagem means that some exception must be raised, whatever its text. The last row
    // asks for version 1.00 ahead of the impossible date, so a version applied before the whole
    // text was read would show up as a change from ve300.
    const struct {
        const char* Caso;
        std::string Entrada;
        std::string Mensagem;
    } casos[] = {
        {"missing file", "abc", "Arquivo: abc não encontrado."},
        {"neither text nor file name", std::string(300, 'a'), "String INI informada não é válida."},
        {"impossible date",
         "[infMDFe]\r\nversao=1.00\r\n[ide]\r\ndhEmi=31/02/2024\r\n[emit]\r\nUF=MG\r\n[CARR001]\r\nxMunCarrega=BH\r\n",
         ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        ComponenteMDFeTeste t;
        TManifestos& lista = t.Componente.Manifestos();
        // MensagemDe gives "(sem exceção)" when nothing was raised, which is why the open row is
        // compared with that text.
        const std::string mensagem = MensagemDe([&] { lista.LoadFromIni(c.Entrada); });
        if (c.Mensagem.empty())
            EXPECT_NE(mensagem, "(sem exceção)");
        else
            EXPECT_EQ(mensagem, c.Mensagem);
        EXPECT_EQ(lista.Count(), 0);
        EXPECT_EQ(t.Config().Geral().VersaoDF, ve300);
    }
}

TEST_P(MDFeIni, ADateOrModelThatIsNoValueRaisesTheConversionError) {
    // Each line is put into an otherwise complete text, so the conversion of that one value is
    // what fails. Here the exception type counts, not only that something is raised.
    for (const char* ide : {"dhEmi=31/02/2024", "mod=<!--58"}) {
        SCOPED_TRACE(ide);
        ComponenteMDFeTeste t;
        EXPECT_THROW(t.Componente.Manifestos().LoadFromIni("[ide]\r\n" + std::string(ide) + "\r\n[emit]\r\nUF=MG\r\n"),
                     EConvertError);
        EXPECT_EQ(t.Componente.Manifestos().Count(), 0);
    }
}

TEST_P(MDFeIni, AFileIsReadAsUtf8WhenItsBytesAreElseAsWindows1252) {
    // The same text in two encodings. In Windows-1252 the letters "çã" are the bytes E7 E3, which
    // cannot follow each other in UTF-8, and that is how the reader can tell the two files apart.
    const struct {
        const char* Caso;
        std::string Bytes;
    } casos[] = {
        {"UTF-8", IniMinimo("[infAdic]\r\ninfCpl=Ação\r\n")},
        {"Windows-1252", Utf8ParaAnsi(IniMinimo("[infAdic]\r\ninfCpl=Ação\r\n"))},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        ComponenteMDFeTeste t;
        const std::string arquivo = t.Pasta + "/manifesto.ini";
        // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
        // before the file is loaded. Binary mode keeps the line ends and the encoding as given.
        std::ofstream(arquivo, std::ios::binary) << c.Bytes;
        ASSERT_TRUE(t.Componente.Manifestos().LoadFromIni(arquivo));
        EXPECT_EQ(t.Componente.Manifestos().Items(0).MDFe.infAdic.infCpl, "Ação");
        // The number 7 comes from the minimal text, which shows that the rest of the file was read
        // along with the added section.
        EXPECT_EQ(t.Componente.Manifestos().Items(0).MDFe.Ide.nMDF, 7);
    }
}

}  // namespace

}  // namespace rozu_mdfe_manifestos_ini_test
