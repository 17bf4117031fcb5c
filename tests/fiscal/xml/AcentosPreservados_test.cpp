// Accented text must pass unchanged through every helper that is not meant to change it.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "TestPaths.h"
#include "fiscal/xml/ROZuDFeUtil.h"
#include "fiscal/xml/XmlDeclaracao.h"
#include "fiscal/xml/XmlEntidades.h"
#include "fiscal/xml/XmlTags.h"
#include "fiscal/xml/pcnLeitor.h"
#include "platform/ini/IniTexto.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Codificacao.h"
#include "platform/rtl/Compactacao.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/TextUtil.h"

namespace acentos_preservados_test {

// Each row sends the same word through one helper and must return it byte for byte. Encoders are
// paired with their decoders, and where a helper needs surrounding text, such as tags, brackets or
// an ini key, the row adds it and takes it off again. A new helper needs just one more row.
TEST(AcentosPreservados, AcaoSurvivesEveryHelper) {
    // The ç and the ã take two bytes each in UTF-8, so the word has four letters but six bytes; a
    // helper that worked byte by byte or converted twice would show up here.
    const std::string acao = "Ação";
    const std::string pasta = PastaTemporariaTeste();
    struct Caso {
        const char* nome;
        // std::function lets lambdas with and without captures share one array. The file row
        // captures pasta by reference, which is valid because the rows run inside this test.
        std::function<std::string(const std::string&)> via;
    } casos[] = {
        {"TratarEntidadesXML", [](const std::string& t) { return TratarEntidadesXML(t); }},
        {"DecodificarTextoXML", [](const std::string& t) { return DecodificarTextoXML(t); }},
        {"CodificarUTF8", [](const std::string& t) { return CodificarUTF8(t); }},
        {"GarantirXMLUTF8", [](const std::string& t) { return RetirarDeclaracaoXML(GarantirXMLUTF8(t)); }},
        {"DecodificarXMLUTF8", [](const std::string& t) { return DecodificarXMLUTF8(GarantirXMLUTF8(t)); }},
        {"TextoEntreMarcas", [](const std::string& t) { return TextoEntreMarcas("[" + t + "]", "[", "]"); }},
        {"LerConteudoTag", [](const std::string& t) { return LerConteudoTag("<a>" + t + "</a>", "a"); }},
        {"ExtrairDocumentoXML",
         [](const std::string& t) {
             // The extracted document still has its CTe tags, so its content is read out before
             // comparing.
             return LerConteudoTag(ExtrairDocumentoXML("<p><CTe>" + t + "</CTe></p>", "CTe", "n"), "CTe");
         }},
        {"rCampo",
         [](const std::string& t) {
             TLeitor l;
             // The reader looks up fields and attributes in Grupo, so it is filled before rCampo
             // is called.
             l.Grupo = "<x>" + t + "</x>";
             return l.rCampo(tcStr, "x").ToString();
         }},
        {"rAtributo",
         [](const std::string& t) {
             TLeitor l;
             l.Grupo = "<x a=\"" + t + "\"/>";
             return l.rAtributo("a").ToString();
         }},
        {"CarregarArquivo(stream)",
         [](const std::string& t) {
             TLeitor l;
             std::istringstream s(t);
             l.CarregarArquivo(s);
             return l.Arquivo;
         }},
        {"gzip", [](const std::string& t) { return DescompactarGZip(CompactarGZip(t)); }},
        {"Base64", [](const std::string& t) { return DecodificarBase64(CodificarBase64(t)); }},
        {"GravarArquivoTexto",
         [&](const std::string& t) {
             GravarArquivoTexto(pasta + "/a.txt", t);
             return LerArquivoTexto(pasta + "/a.txt");
         }},
        {"CarregarIniDeTextoOuArquivo",
         [](const std::string& t) {
             TStringList l;
             // The argument is ini text, not a file name, and has to be taken as content.
             CarregarIniDeTextoOuArquivo("[s]\nk=" + t, l);
             return l.Values("k");
         }},
        {"PreencherDireita", [](const std::string& t) { return Trim(PreencherDireita(t, 10)); }},
        {"Trim", [](const std::string& t) { return Trim(" " + t + " "); }},
    };
    // The name identifies the failing route, and the loop goes on to the remaining ones. Padding
    // rows are trimmed first, so they check the letters and not the width.
    for (const auto& c : casos) EXPECT_EQ(c.via(acao), acao) << c.nome;
}

}  // namespace acentos_preservados_test
