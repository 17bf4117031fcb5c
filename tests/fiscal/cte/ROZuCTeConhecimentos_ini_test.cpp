// The CT-e as INI exchange text: the written text, the round trip, the reading rules, the component's model and
// version after a read, and the input forms. Every case runs under "," and "." as decimal separator.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "CTeIniFixture.h"
#include "ConhecimentoFixture.h"
#include "TestPaths.h"
#include "fiscal/cte/ROZuCTeConhecimentos.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/TextUtil.h"

namespace rozu_cte_conhecimentos_ini_test {
using namespace cte;
using namespace cte_teste;

namespace {

// A suite of its own over the shared separator fixture. Values built with Dec follow the separator
// in force, while plain literals check that the reader does not depend on it.
class CTeIni : public SeparadorDecimal {};

// A document of the fixture with the values the round trip follows.
Conhecimento& DocumentoGerado(ComponenteCTeTeste& t) {
    // The reference points into the list of the component, so t must outlive it. GerarXML is
    // called before returning because the INI writer needs the document's key.
    Conhecimento& doc = t.NovoDocumento();
    doc.CTe.vPrest.vTPrest = 1234.5;
    doc.CTe.dest.xNome = "Ação Distribuidora";
    // Left empty to show that a key without a value still gets its line.
    doc.CTe.rem.enderReme.xCpl = "";
    // Quotes at both ends would be lost in a reader that strips them, as the Windows profile
    // functions do.
    doc.CTe.compl_.xObs = "\"entre aspas\"";
    // Holds a real line break and a backslash followed by x41 as plain characters. Unless the
    // backslash is escaped, the reader would turn that into the letter A.
    doc.CTe.compl_.xCaracAd = "linha 1\r\nlinha 2 \\x41";
    doc.GerarXML();
    return doc;
}

INSTANTIATE_TEST_SUITE_P(Separadores, CTeIni, ::testing::Values(',', '.'));

// ---------------------------------------------------------------------------------------------------------------
// Written text

TEST_P(CTeIni, ADocumentNeverGeneratedHasNoKeyToWrite) {
    ComponenteCTeTeste t;
    Conhecimento& doc = t.NovoDocumento();
    // NovoDocumento fills the data but generates nothing, so there is no key yet. The document and
    // the list must fail with the same message.
    EXPECT_EQ(Mensagem([&] { doc.GerarCTeIni(); }), "CTe Inconsistente para gerar INI. Chave Inválida.");
    EXPECT_EQ(Mensagem([&] { t.Componente.Conhecimentos().GerarIni(); }),
              "CTe Inconsistente para gerar INI. Chave Inválida.");
    t.Componente.Conhecimentos().Clear();
    // An empty list is no error and gives an empty text.
    EXPECT_EQ(t.Componente.Conhecimentos().GerarIni(), "");
}

TEST_P(CTeIni, WrittenTextHasOneLinePerKeyInTheSectionOrder) {
    ComponenteCTeTeste t;
    const std::string texto = DocumentoGerado(t).GerarCTeIni();
    EXPECT_EQ(texto, t.Componente.Conhecimentos().GerarIni());

    EXPECT_TRUE(StartsStr("[ide]\r\n", texto));
    EXPECT_NE(texto.find("\r\nxCpl=\r\n"), std::string::npos);
    // Sections follow each other without a blank line.
    EXPECT_EQ(texto.find("\r\n\r\n"), std::string::npos);
    EXPECT_TRUE(EndsStr("\r\n", texto));
    // Once the CR LF pairs are removed, no lone CR or LF may be left. A raw line break inside a
    // value would split its line.
    EXPECT_EQ(StringReplace(texto, "\r\n", "").find_first_of("\r\n"), std::string::npos);
    // The time of day is not written, which is why the round trip below expects the bare date.
    EXPECT_NE(texto.find("\r\ndhEmi=09/03/2023\r\n"), std::string::npos);
    // Written with the separator in force and without a thousands mark.
    EXPECT_NE(texto.find("\r\nvTPrest=" + Dec("1234,5") + "\r\n"), std::string::npos);
    // CR becomes \x0D, LF becomes \x0A and the backslash \x5C, so the characters \x41 are written
    // as \x5Cx41 and come back unchanged.
    EXPECT_NE(texto.find("\r\nxCaracAd=linha 1\\x0D\\x0Alinha 2 \\x5Cx41\r\n"), std::string::npos);
    EXPECT_NE(texto.find("\r\nEmail="), std::string::npos);

    // The whole list is compared, so an extra, missing, moved or differently spelled section
    // fails. Case counts here: "Dest" and "Exped" but "rem" and "emit".
    const std::vector<std::string> esperadas = {
        "ide",     "toma3",  "toma4",     "compl",   "emit",    "rem",      "Dest",       "Exped",
        "Receb",   "vPrest", "Imp",       "Comp001", "Comp002", "ICMS00",   "ICMSUFFim",  "infCarga",
        "infQ001", "occ001", "infNFe001", "Rodo",    "cobr",    "autXML01", "infRespTec", "procCTe"};
    EXPECT_EQ(Secoes(texto), esperadas);
}

TEST_P(CTeIni, TheConfiguredModelDecidesTheGroupsWritten) {
    // Presentes and Ausentes name only the sections that tell the models apart, not the full list
    // for each one.
    struct Caso {
        TModeloCTe Modelo;
        std::vector<std::string> Presentes, Ausentes;
    } casos[] = {
        {moCTeOS, {"toma", "infTribFed", "Exped"}, {"origem"}},
        {moGTVe, {"origem", "destino"}, {"Exped", "Receb", "vPrest", "Imp", "ICMS00", "toma"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(ModeloCTeToStr(c.Modelo));
        // The model is set on the component before the document is created. The table changes
        // nothing else between the cases.
        ComponenteCTeTeste t(c.Modelo);
        Conhecimento& doc = t.NovoDocumento();
        doc.GerarXML();
        const std::vector<std::string> secoes = Secoes(doc.GerarCTeIni());
        for (const auto& s : c.Presentes) EXPECT_NE(std::find(secoes.begin(), secoes.end(), s), secoes.end()) << s;
        for (const auto& s : c.Ausentes) EXPECT_EQ(std::find(secoes.begin(), secoes.end(), s), secoes.end()) << s;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Round trip

TEST_P(CTeIni, ADocumentReadBackKeepsItsPartiesValuesAndTaxes) {
    ComponenteCTeTeste t;
    // A copy and not a reference, so the expected values stay apart from the document in the list.
    const TCTe original = DocumentoGerado(t).CTe;
    const std::string texto = t.Componente.Conhecimentos().GerarIni();

    // Reading into a new component keeps the first document from supplying any value checked
    // below.
    ComponenteCTeTeste u;
    ASSERT_TRUE(u.Componente.Conhecimentos().LoadFromIni(texto));
    ASSERT_EQ(u.Componente.Conhecimentos().Count(), 1);
    const Conhecimento& lido = u.Componente.Conhecimentos().Items(0);
    const TCTe& c = lido.CTe;

    EXPECT_EQ(c.emit.CNPJ, original.emit.CNPJ);
    EXPECT_EQ(c.emit.xNome, NomeEmitenteAcentuado);
    EXPECT_EQ(c.emit.enderEmit.xMun, original.emit.enderEmit.xMun);
    EXPECT_EQ(c.rem.CNPJCPF, original.rem.CNPJCPF);
    EXPECT_EQ(c.rem.enderReme.xLgr, original.rem.enderReme.xLgr);
    EXPECT_EQ(c.rem.enderReme.cMun, original.rem.enderReme.cMun);
    EXPECT_EQ(c.rem.email, original.rem.email);
    EXPECT_EQ(c.dest.xNome, "Ação Distribuidora");
    EXPECT_EQ(c.dest.enderDest.CEP, original.dest.enderDest.CEP);
    EXPECT_EQ(c.exped.xNome, original.exped.xNome);
    EXPECT_EQ(c.receb.enderReceb.UF, original.receb.enderReceb.UF);
    EXPECT_DOUBLE_EQ(c.vPrest.vTPrest, 1234.5);
    ASSERT_EQ(c.vPrest.Comp.Count(), 2);
    // The components must come back in the same order, since they are compared by position.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(c.vPrest.Comp[i].xNome, original.vPrest.Comp[i].xNome);
        EXPECT_DOUBLE_EQ(c.vPrest.Comp[i].vComp, original.vPrest.Comp[i].vComp);
    }
    // The tax situation must match the [ICMS00] section. The figures agree with each other: 12% of
    // 1500 is 180.
    EXPECT_EQ(c.imp.ICMS.SituTrib, cst00);
    EXPECT_DOUBLE_EQ(c.imp.ICMS.ICMS00.vBC, 1500);
    EXPECT_DOUBLE_EQ(c.imp.ICMS.ICMS00.pICMS, 12);
    EXPECT_DOUBLE_EQ(c.imp.ICMS.ICMS00.vICMS, 180);

    // Midnight of the emission day, because only the date went into the text.
    EXPECT_DOUBLE_EQ(c.ide.dhEmi, EncodeDate(2023, 3, 9));
    EXPECT_EQ(c.ide.nCT, original.ide.nCT);
    EXPECT_EQ(c.ide.cUF, 35);
    EXPECT_EQ(c.compl_.Entrega.TipoData, tdSemData);
    EXPECT_EQ(c.compl_.Entrega.TipoHora, thSemHorario);
    EXPECT_EQ(c.compl_.xObs, "\"entre aspas\"");
    EXPECT_EQ(c.compl_.xCaracAd, "linha 1\r\nlinha 2 \\x41");

    EXPECT_FALSE(lido.XMLOriginal().empty());
    // The Id is "CTe" plus the 44 digits of the access key, 47 characters. It is there because the
    // read ends by generating the XML.
    EXPECT_EQ(c.infCTe.Id.size(), 47u);
    EXPECT_TRUE(StartsStr("CTe", c.infCTe.Id));
}

// ---------------------------------------------------------------------------------------------------------------
// Reading rules

TEST_P(CTeIni, ReadingRules) {
    struct Caso {
        const char* Nome;
        std::string Texto;
        // Runs before the read to plant a value. The case of zeros sets vBCUFFim to 5 and expects
        // 5 afterwards: an [ICMSUFFim] holding only zeros must not overwrite the group.
        std::function<void(TCTe&)> Antes;
        std::function<void(const TCTe&)> Confere;
    } casos[] = {
        {"decimal with thousands", IniMinimo("[vPrest]\r\nvTPrest=1.234,56\r\nvRec=abc\r\n"), nullptr,
         [](const TCTe& c) {
             // Not passed through Dec: the dot is dropped as a thousands mark and the comma taken
             // as the decimal one under both separators.
             EXPECT_DOUBLE_EQ(c.vPrest.vTPrest, 1234.56);
             // A decimal that cannot be read gives 0 without an error.
             EXPECT_DOUBLE_EQ(c.vPrest.vRec, 0);
         }},
        {"hexadecimal int, default of a bad int", "[ide]\r\nnCT=0x1F\r\nserie=abc\r\n", nullptr,
         [](const TCTe& c) {
             // The 0x prefix is read as hexadecimal: 1 times 16 plus 15 is 31.
             EXPECT_EQ(c.ide.nCT, 31);
             // An unreadable serie falls back to its default of 1 and does not stop the read.
             EXPECT_EQ(c.ide.serie, 1);
         }},
        {"names without case; second section ignored",
         IniMinimo("[DEST]\r\ncnpjcpf=11222333000181\r\n[Dest]\r\nxNome=Outro\r\n"), nullptr,
         [](const TCTe& c) {
             // [DEST] and [Dest] are the same name to the reader. The first one is used and the
             // second is not merged into it, so xNome stays empty.
             EXPECT_EQ(c.dest.CNPJCPF, "11222333000181");
             EXPECT_EQ(c.dest.xNome, "");
         }},
        {"gap ends a list", IniMinimo("[Comp001]\r\nxNome=A\r\n[Comp003]\r\nxNome=C\r\n"), nullptr,
         [](const TCTe& c) { EXPECT_EQ(c.vPrest.Comp.Count(), 1); }},
        {"FIM stops", IniMinimo("[Comp001]\r\nxNome=FIM\r\n"), nullptr,
         [](const TCTe& c) { EXPECT_EQ(c.vPrest.Comp.Count(), 0); }},
        {"fim does not stop", IniMinimo("[Comp001]\r\nxNome=fim\r\n"), nullptr,
         [](const TCTe& c) {
             // Only the capital "FIM" ends a list; in lower case it is an ordinary name and makes
             // an item.
             ASSERT_EQ(c.vPrest.Comp.Count(), 1);
             EXPECT_EQ(c.vPrest.Comp[0].xNome, "fim");
         }},
        {"cUF from the issuer's state", IniMinimo("[emit]\r\nUF=SP\r\n"), nullptr,
         [](const TCTe& c) { EXPECT_EQ(c.ide.cUF, 35); }},
        {"cUF of a foreign issuer", IniMinimo("[emit]\r\nUF=EX\r\n"), nullptr,
         [](const TCTe& c) { EXPECT_EQ(c.ide.cUF, 0); }},
        {"countries by default", IniMinimo("[rem]\r\nxNome=R\r\n[toma]\r\nCNPJCPF=11222333000181\r\n"), nullptr,
         [](const TCTe& c) {
             // Without country keys the sender gets both code and name, while the taker gets the
             // code only and its name stays empty.
             EXPECT_EQ(c.rem.enderReme.cPais, 1058);
             EXPECT_EQ(c.rem.enderReme.xPais, "BRASIL");
             EXPECT_EQ(c.toma.enderToma.cPais, 1058);
             EXPECT_EQ(c.toma.enderToma.xPais, "");
         }},
        {"toma4 without a name", IniMinimo("[toma4]\r\nxNome=\r\nCNPJCPF=11222333000181\r\n"), nullptr,
         [](const TCTe& c) { EXPECT_EQ(c.ide.toma4.CNPJCPF, ""); }},
        {"vTotTrib from ICMS", IniMinimo("[Imp]\r\ninfAdFisco=x\r\n[ICMS]\r\nvTotTrib=12,5\r\n"), nullptr,
         [](const TCTe& c) { EXPECT_DOUBLE_EQ(c.imp.vTotTrib, 12.5); }},
        {"ICMSUFFim of zeros", IniMinimo("[ICMSUFFim]\r\nvBCUFFim=0\r\npICMSInter=0\r\nvICMSUFIni=0\r\n"),
         [](TCTe& c) { c.imp.ICMSUFFim.vBCUFFim = 5; },
         [](const TCTe& c) { EXPECT_DOUBLE_EQ(c.imp.ICMSUFFim.vBCUFFim, 5); }},
        {"last ICMS section wins",
         IniMinimo("[ICMS00]\r\nCST=00\r\nvBC=100\r\n[ICMS20]\r\nCST=20\r\npRedBC=10\r\nvBC=90\r\n"), nullptr,
         [](const TCTe& c) {
             // Each section fills its own group, so the 100 of ICMS00 remains beside the 90 of
             // ICMS20. Only SituTrib is shared, and the last one sets it.
             EXPECT_EQ(c.imp.ICMS.SituTrib, cst20);
             EXPECT_DOUBLE_EQ(c.imp.ICMS.ICMS00.vBC, 100);
             EXPECT_DOUBLE_EQ(c.imp.ICMS.ICMS20.pRedBC, 10);
             EXPECT_DOUBLE_EQ(c.imp.ICMS.ICMS20.vBC, 90);
         }},
        {"ICMSOutraUF", IniMinimo("[ICMSOutraUF]\r\nCST=90\r\nvBCOutraUF=50\r\n"), nullptr,
         [](const TCTe& c) {
             // SituTrib names the group that was read, while the CST=90 of the text is kept inside
             // that group.
             EXPECT_EQ(c.imp.ICMS.SituTrib, cstICMSOutraUF);
             EXPECT_EQ(c.imp.ICMS.ICMSOutraUF.CST, cst90);
             EXPECT_DOUBLE_EQ(c.imp.ICMS.ICMSOutraUF.vBCOutraUF, 50);
         }},
        {"observation field names",
         IniMinimo("[ObsCont001]\r\nCampo=A\r\nxCampo=B\r\nTexto=T\r\n[ObsCont002]\r\nxCampo=B\r\nxTexto=U\r\n"
                   "[ObsCont003]\r\nCampo=\r\nxCampo=C\r\n"),
         nullptr,
         [](const TCTe& c) {
             // The third section has an empty Campo, which ends the list even though its xCampo is
             // filled.
             ASSERT_EQ(c.compl_.ObsCont.Count(), 2);
             // Campo wins over xCampo when both are present. The second item has no Campo and
             // takes its name from xCampo.
             EXPECT_EQ(c.compl_.ObsCont[0].xCampo, "A");
             EXPECT_EQ(c.compl_.ObsCont[0].xTexto, "T");
             EXPECT_EQ(c.compl_.ObsCont[1].xCampo, "B");
             EXPECT_EQ(c.compl_.ObsCont[1].xTexto, "U");
         }},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Nome);
        ComponenteCTeTeste t;
        Conhecimento& doc = t.Componente.Conhecimentos().Add();
        // Most cases pass nullptr here, and calling an empty std::function would throw.
        if (c.Antes) c.Antes(doc.CTe);
        ASSERT_TRUE(doc.LerArqIni(c.Texto));
        c.Confere(doc.CTe);
        // Checked for each case: even a text with a single group must end in a generated XML with
        // a full Id.
        EXPECT_FALSE(doc.XMLOriginal().empty());
        EXPECT_EQ(doc.CTe.infCTe.Id.size(), 47u);
    }
}

TEST_P(CTeIni, ICMSOutraUFReadIsNotWrittenBack) {
    ComponenteCTeTeste t;
    Conhecimento& doc = t.Componente.Conhecimentos().Add();
    // The read generates the XML and with it the key, so GerarCTeIni can follow without a call to
    // GerarXML.
    doc.LerArqIni(IniMinimo("[emit]\r\nCNPJ=11222333000181\r\nUF=SP\r\n[ICMSOutraUF]\r\nCST=90\r\n"));
    const std::vector<std::string> secoes = Secoes(doc.GerarCTeIni());
    // The section is accepted on reading but has no place in the written text, so this group does
    // not survive a round trip.
    EXPECT_EQ(std::find(secoes.begin(), secoes.end(), "ICMSOutraUF"), secoes.end());
}

// ---------------------------------------------------------------------------------------------------------------
// The component after a read

TEST_P(CTeIni, AReadConfiguresTheComponentForTheDocument) {
    // The initial model differs from the expected one in each case, so a read that leaves the
    // component alone fails. The second text has no mod and must bring a CT-e OS component back to
    // model 57.
    struct Caso {
        std::string Texto;
        TModeloCTe ModeloInicial, Modelo;
        TVersaoCTe VersaoInicial, Versao;
        int ModeloDocumento;
    } casos[] = {
        {"[infCTe]\r\nversao=3.00\r\n[ide]\r\nmod=67\r\n", moCTe, moCTeOS, ve200, ve300, 67},
        {"[ide]\r\nnCT=1\r\n", moCTeOS, moCTe, ve300, ve300, 57},
        {"[ide]\r\nmod=64\r\n", moCTe, moGTVe, ve300, ve300, 64},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Texto);
        ComponenteCTeTeste t(c.ModeloInicial);
        t.Config().Geral().VersaoDF = c.VersaoInicial;
        ASSERT_TRUE(t.Componente.Conhecimentos().LoadFromIni(c.Texto));
        EXPECT_EQ(t.Config().Geral().ModeloDF(), c.Modelo);
        // Only the first text names a version, and it moves the component from 2.00 to 3.00. The
        // other two start at 3.00 and stay there.
        EXPECT_EQ(t.Config().Geral().VersaoDF, c.Versao);
        const Conhecimento& doc = t.Componente.Conhecimentos().Items(0);
        EXPECT_EQ(doc.CTe.ide.modelo, c.ModeloDocumento);
        EXPECT_FALSE(doc.XMLOriginal().empty());
        EXPECT_TRUE(StartsStr("CTe", doc.CTe.infCTe.Id));
    }
}

TEST_P(CTeIni, AFailedReadLeavesTheListAndTheComponentAsTheyWere) {
    struct Caso {
        // An empty Mensagem means that an error is required but its wording is not fixed, as for
        // the impossible date of 31 February.
        std::string Texto, Mensagem;
    } casos[] = {
        {"[infCTe]\r\nversao=4.00\r\n[ide]\r\nmod=67\r\n",
         "Versão 4.00 do leiaute do CT-e não é suportada pelo gerador (versões 2.00 e 3.00)"},
        {"[ide]\r\nmod=67\r\ndhEmi=31/02/2023\r\n", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Texto);
        ComponenteCTeTeste t;
        // A document already in the list lets the count of 1 show two things: the failed one was
        // not kept, and the earlier one was not lost.
        t.NovoDocumento();
        const std::string erro = Mensagem([&] { t.Componente.Conhecimentos().LoadFromIni(c.Texto); });
        if (!c.Mensagem.empty()) {
            EXPECT_EQ(erro, c.Mensagem);
        }
        // Mensagem gives "(nada)" when nothing was thrown. Without this check the second case
        // would not notice a read that succeeds.
        EXPECT_NE(erro, "(nada)");
        EXPECT_EQ(t.Componente.Conhecimentos().Count(), 1);
        // Both texts ask for model 67, so moCTe here shows that the failed read did not leave its
        // model behind.
        EXPECT_EQ(t.Config().Geral().ModeloDF(), moCTe);
        EXPECT_EQ(t.Config().Geral().VersaoDF, ve300);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Input

TEST_P(CTeIni, InputAsTextOrFileInEitherEncoding) {
    ComponenteCTeTeste t;
    const std::string pasta = t.Pasta + "/ini";
    // The single byte E9 is é in the Windows ANSI code page for Western Europe. Followed by a CR
    // it is not valid UTF-8.
    GravarArquivoTexto(pasta + "/ansi.ini", "[rem]\r\nxNome=Caf\xE9\r\n");
    GravarArquivoTexto(pasta + "/utf8.ini", "[rem]\r\nxNome=Café\r\n");
    // The same argument takes a text or a file path. In the first entry \xE9 is four plain
    // characters that the reader decodes, not a byte.
    for (const std::string& entrada :
         {std::string("[rem]\r\nxNome=Caf\\xE9\r\n"), pasta + "/ansi.ini", pasta + "/utf8.ini"}) {
        SCOPED_TRACE(entrada);
        Conhecimento& doc = t.Componente.Conhecimentos().Add();
        doc.LerArqIni(entrada);
        EXPECT_EQ(doc.CTe.rem.xNome, "Café");
    }
}

TEST_P(CTeIni, InputThatIsNeitherTextNorAFileIsRefused) {
    struct Caso {
        // The message depends on the form of the input. The short "[ide]", with no line break, is
        // looked up as a file name, while the run of 255 letters is refused as INI text.
        std::string Entrada, Mensagem;
    } casos[] = {
        {"[ide]", "Arquivo: [ide] não encontrado."},
        {std::string(255, 'a'), "String INI informada não é válida."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Entrada);
        ComponenteCTeTeste t;
        EXPECT_EQ(Mensagem([&] { t.Componente.Conhecimentos().LoadFromIni(c.Entrada); }), c.Mensagem);
        // The list starts empty and must stay so: refused input leaves no blank document behind.
        EXPECT_EQ(t.Componente.Conhecimentos().Count(), 0);
    }
}

}  // namespace

}  // namespace rozu_cte_conhecimentos_ini_test
