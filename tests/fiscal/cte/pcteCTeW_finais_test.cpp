// The last groups of the CT-e writer: complemented and annulled CT-e, authorized downloaders and the technical
// responsible with the hash of its security code, checked against OpenSSL directly.
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "CTeFixture.h"
#include "TestPaths.h"
#include "fiscal/cte/pcteCTeW.h"
#include "fiscal/xml/ROZuChaveAcesso.h"
#include "platform/rtl/DateTime.h"

namespace pcte_cte_w_finais_test {
using namespace cte;
using namespace cte_teste;

namespace {

// A correct key of another CT-e of the same issuer (number 1200).
std::string ChaveReferenciada() {
    // These are the 43 digits before the check digit. DigitoChaveAcesso puts the last one in
    // digito, which brings the key to the 44 digits of an access key.
    const std::string inicio = "3523031122233300018157001000001200110203040";
    int digito = 0;
    DigitoChaveAcesso(digito, inicio);
    return inicio + std::to_string(digito);
}

// A valid CNPJ from its first twelve digits.
std::string CNPJ(const std::string& Base) {
    // Base must hold exactly twelve digits, because the loops index r up to n - 1 without
    // checking. Weights run from the rightmost digit, 2 to 9 and then 2 again. Each round covers
    // all the digits so far, so the second check digit depends on the first. For 112223330001 the
    // sums are 102 and 120, the remainders 3 and 10 and the digits 8 and 1, giving 11222333000181.
    std::string r = Base;
    for (int n = 12; n <= 13; ++n) {
        int soma = 0, peso = 2;
        for (int i = n - 1; i >= 0; --i) {
            soma += (r[i] - '0') * peso;
            peso = peso == 9 ? 2 : peso + 1;
        }
        const int resto = soma % 11;
        // Remainders 0 and 1 would give 11 and 10, which are not single digits, so both become 0.
        r += static_cast<char>('0' + (resto < 2 ? 0 : 11 - resto));
    }
    return r;
}

// Base64 of the SHA-1 of the bytes, by OpenSSL itself.
std::string Sha1Base64(const std::string& Bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int tamanho = 0;
    // A failed digest returns an empty string. A good one has 28 characters, since the 20 bytes of
    // a SHA-1 make 4 * 7 in Base64.
    if (EVP_Digest(Bytes.data(), Bytes.size(), digest, &tamanho, EVP_sha1(), nullptr) != 1) return "";
    // Sized for the largest digest, plus one for the NUL that EVP_EncodeBlock adds after the text
    // and leaves out of its return value.
    unsigned char texto[4 * ((EVP_MAX_MD_SIZE + 2) / 3) + 1];
    const int n = EVP_EncodeBlock(texto, digest, static_cast<int>(tamanho));
    return std::string(reinterpret_cast<const char*>(texto), static_cast<size_t>(n));
}

// Gives one string per autXML in document order, element name then value, such as "CNPJ
// 33444555000181". One comparison then covers the choice of CNPJ or CPF, the value and the order.
std::vector<std::string> Autorizados(xmlDoc* Doc) {
    std::vector<std::string> r;
    const int n = Contar(Doc, "//c:infCte/c:autXML");
    for (int i = 1; i <= n; ++i) {
        const std::string item = "//c:infCte/c:autXML[" + std::to_string(i) + "]";
        r.push_back(Filhos(Doc, item) + " " + Valor(Doc, item));
    }
    return r;
}

std::vector<std::string> ListaDoModelo(const TCTe& CTe) {
    std::vector<std::string> r;
    for (const auto& item : CTe.autXML) r.push_back(item.CNPJCPF);
    return r;
}

class CTeWFinaisTest : public ::testing::Test {
protected:
    TCTe CTe;
};

// --- Complemented and annulled CT-e ---

TEST_F(CTeWFinaisTest, ComplementWritesTheKeyUnderTheTagOfItsLayout) {
    const std::string chave = ChaveReferenciada();
    std::string errada = chave;
    // Only the last digit moves, to the next one, with 9 going to 0. The key keeps its 44 digits
    // and fails on the check digit alone.
    errada.back() = errada.back() == '9' ? '0' : errada.back() + 1;
    struct Caso {
        double versao;
        std::string chave;
        const char* tag;
        std::string escrito;
        bool alerta;
    } casos[] = {
        {3.0, chave, "chCTe", chave, false},
        {2.0, chave, "chave", chave, false},
        // Only the digits are written.
        {3.0, chave.substr(0, 22) + "." + chave.substr(22), "chCTe", chave, false},
        // A wrong check digit is written all the same; the alert names "chave" in both layouts.
        {3.0, errada, "chCTe", errada, true},
        {2.0, errada, "chave", errada, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.chave + " " + std::to_string(c.versao));
        TCTe doc;
        PreencherCTe(doc, 57, c.versao);
        doc.ide.tpCTe = tcComplemento;
        doc.infCteComp.chave = c.chave;
        TCTeW W(doc);
        DocumentoXml xml = Gerar(W);
        EXPECT_EQ(Filhos(xml.get(), "//c:infCte/c:infCteComp"), c.tag);
        EXPECT_EQ(Valor(xml.get(), "//c:infCteComp/*"), c.escrito);
        EXPECT_EQ(ContarAlertas(W, "ID:#411/chave(Chave de acesso das NF-e referenciadas) - Conteúdo inválido"),
                  c.alerta ? 1 : 0)
            << Alertas(W);
        // The total is checked too, so an extra alert with another text also fails the case.
        EXPECT_EQ(W.Gerador.ListaDeAlertas.Count(), c.alerta ? 1 : 0) << Alertas(W);
    }
}

TEST_F(CTeWFinaisTest, ComplementAndAnnulmentOnlyForTheirDocumentType) {
    struct Caso {
        int modelo;
        TpcteTipoCTe tipo;
        const char* grupos;  // of these two
    } casos[] = {
        {57, tcNormal, ""},      {57, tcComplemento, "infCteComp"}, {57, tcAnulacao, "infCteAnu"},
        {57, tcSubstituto, ""},  {67, tcComplemento, "infCteComp"}, {67, tcAnulacao, "infCteAnu"},
        {64, tcComplemento, ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.modelo) + " " + std::to_string(c.tipo));
        TCTe doc;
        PreencherCTe(doc, c.modelo);
        doc.ide.tpCTe = c.tipo;
        // Both groups are filled in every case, so what is written depends on the model and type
        // and not on which fields have data.
        doc.infCteComp.chave = ChaveReferenciada();
        doc.infCteAnu.chCTe = ChaveReferenciada();
        doc.infCteAnu.dEmi = EncodeDate(2023, 3, 1);
        TCTeW W(doc);
        DocumentoXml xml = Gerar(W);
        std::string grupos;
        // The root is matched with * because its name changes with the model. Names are joined
        // without a separator, so if both groups came out the string would be infCteCompinfCteAnu
        // and match no expected value.
        for (const char* g : {"infCteComp", "infCteAnu"})
            if (Contar(xml.get(), std::string("/*/c:infCte/c:") + g) == 1) grupos += g;
        EXPECT_EQ(grupos, c.grupos);
    }
}

TEST_F(CTeWFinaisTest, AnnulmentWritesKeyAndDate) {
    PreencherCTe(CTe);
    CTe.ide.tpCTe = tcAnulacao;
    CTe.infCteAnu.chCTe = ChaveReferenciada();
    CTe.infCteAnu.dEmi = EncodeDate(2023, 3, 1);
    TCTeW W(CTe);
    DocumentoXml xml = Gerar(W);
    EXPECT_TRUE(W.Gerador.ListaDeAlertas.Empty()) << Alertas(W);
    EXPECT_EQ(Filhos(xml.get(), "/c:CTe/c:infCte"),
              "ide compl emit rem exped receb dest vPrest imp infCteAnu autXML "
              "infRespTec");
    // The tag is chCte, unlike the field chCTe and the complement's chCTe. XML names are
    // case-sensitive, so the spelling matters.
    EXPECT_EQ(Filhos(xml.get(), "//c:infCteAnu"), "chCte dEmi");
    EXPECT_EQ(Valor(xml.get(), "//c:infCteAnu/c:chCte"), ChaveReferenciada());
    EXPECT_EQ(Valor(xml.get(), "//c:infCteAnu/c:dEmi"), "2023-03-01");

    // A wrong key and a missing date are alerts; both elements are still written.
    CTe.infCteAnu.chCTe = "35230311222333000181570010000012001102030400";
    CTe.infCteAnu.dEmi = 0;
    // The writer reads the model again on this run, so changes made to CTe after W was built show
    // up here.
    xml = Gerar(W);
    EXPECT_EQ(Filhos(xml.get(), "//c:infCteAnu"), "chCte dEmi");
    EXPECT_EQ(ContarAlertas(W, "ID:#413/chCte(Chave de acesso das NF-e referenciadas) - Conteúdo inválido"), 1)
        << Alertas(W);
    EXPECT_EQ(ContarAlertas(W, "ID:#414/dEmi(Data de emissão) - Nenhum valor informado"), 1) << Alertas(W);
}

// --- Authorized downloaders ---

TEST_F(CTeWFinaisTest, DownloadersNamingAPartyOrRepeatedAreWrittenOnceAndPrunedFromTheModel) {
    const std::string terceiro = "33444555000181";
    struct Caso {
        const char* nome;
        std::vector<std::string> lista;
        std::vector<std::string> escritos;   // element and value of each autXML
        std::vector<std::string> restantes;  // the model's list afterwards
    } casos[] = {
        {"recipient, third party, sender",
         {"111.444.777-35", terceiro, "11444777000161"},
         {"CNPJ " + terceiro},
         {terceiro}},
        {"a party's document written otherwise is the same person",
         {"11144477735", " 11.444.777/0001-61 ", terceiro},
         {"CNPJ " + terceiro},
         {terceiro}},
        {"a repeated entry is written once",
         {terceiro, "33.444.555/0001-81", "52998224725", terceiro},
         {"CNPJ " + terceiro, "CPF 52998224725"},
         {terceiro, "52998224725"}},
        // The issuer is not a party of this comparison; the CT-e has no CT-e OS payer, whose empty document
        // equals an empty entry.
        {"issuer kept, empty entries dropped",
         {"11222333000181", "", "   "},
         {"CNPJ 11222333000181"},
         {"11222333000181"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TCTe doc;
        PreencherCTe(doc);
        // The dispatcher of the filled document carries the issuer's CNPJ: without it, an entry naming the
        // issuer shows that the issuer is not compared.
        doc.exped.CNPJCPF = "";
        doc.exped.xNome = "";
        doc.autXML.Clear();
        for (const auto& d : c.lista) doc.autXML.New().CNPJCPF = d;
        TCTeW W(doc);
        DocumentoXml xml = Gerar(W);
        // Order is kept and the first of equal entries stays: in the third case the masked copy
        // and the last copy of the third party go, leaving it ahead of the CPF.
        EXPECT_EQ(Autorizados(xml.get()), c.escritos);
        // Writing changes the document it was given. Dropped entries are gone from doc.autXML as
        // well, which a caller that reuses the document must expect.
        EXPECT_EQ(ListaDoModelo(doc), c.restantes);

        // Writing the same document again writes the same groups.
        const std::string primeira = W.Gerador.ArquivoFormatoXML;
        // The first text was copied because this run writes it anew. The run starts from the list
        // already pruned, so it shows that pruning again drops nothing more.
        W.GerarXml();
        EXPECT_EQ(W.Gerador.ArquivoFormatoXML, primeira);
        EXPECT_EQ(ListaDoModelo(doc), c.restantes);
    }
}

TEST_F(CTeWFinaisTest, DownloaderCapCountsWhatIsLeftAfterPruning) {
    const std::string cap =
        "ID:#415/autXML(Autorizados para download do XML do DF-e) - Número de ocorrências maior que o máximo "
        "permitido - Máximo 10";
    // The case of 9 and 3 holds 12 entries, over the cap, but 9 remain and no alert is due. The
    // case of 11 and 5 goes from 16 to 11, gives one alert and still writes all 11.
    struct Caso {
        int terceiros;  // distinct entries that name no party
        int partes;     // entries that name a party
        int alertas;
    } casos[] = {{9, 3, 0}, {10, 0, 0}, {11, 0, 1}, {11, 5, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::to_string(c.terceiros) + " " + std::to_string(c.partes));
        TCTe doc;
        PreencherCTe(doc);
        doc.autXML.Clear();
        const std::string partes[] = {doc.rem.CNPJCPF, doc.dest.CNPJCPF, doc.exped.CNPJCPF};
        for (int i = 0; i < c.terceiros + c.partes; ++i) {
            // Parties spread between the others.
            const bool parte = i % 2 == 1 && i / 2 < c.partes;
            // Seven digits plus the five of 10000 + i make the twelve that CNPJ needs, and i keeps
            // the numbers distinct, so none is dropped as a repeat.
            doc.autXML.New().CNPJCPF = parte ? partes[(i / 2) % 3] : CNPJ("2000000" + std::to_string(10000 + i) + "");
        }
        ASSERT_EQ(doc.autXML.Count(), c.terceiros + c.partes);
        TCTeW W(doc);
        DocumentoXml xml = Gerar(W);
        EXPECT_EQ(Contar(xml.get(), "//c:infCte/c:autXML"), c.terceiros);
        EXPECT_EQ(doc.autXML.Count(), c.terceiros);
        EXPECT_EQ(ContarAlertas(W, cap), c.alertas) << Alertas(W);
        EXPECT_EQ(W.Gerador.ListaDeAlertas.Count(), c.alertas) << Alertas(W);
    }
}

// --- Technical responsible ---

TEST_F(CTeWFinaisTest, TechnicalResponsibleWritesTheHashOfItsCodeWithTheKey) {
    const std::string csrt = "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO";
    // The pair idCSRT and hashCSRT is written only with a nonzero identifier and a nonempty code;
    // lacking either, the rest of the group remains. Layout 2.00 or an empty CNPJ drops the whole
    // group.
    struct Caso {
        const char* nome;
        double versao;
        std::string CNPJ;
        int32_t idCSRT;
        std::string CSRT;
        // For the accented code the hash runs over 5 bytes, one each for ç and ã, not over the 7
        // that UTF-8 takes.
        std::string bytesCSRT;  // the code as hashed, in the 8-bit code page
        const char* filhos;     // "" : no infRespTec
        const char* id;
    } casos[] = {
        {"identifier 1", 3.0, "99888777000100", 1, csrt, csrt, "CNPJ xContato email fone idCSRT hashCSRT", "001"},
        {"identifier 12", 3.0, "99888777000100", 12, csrt, csrt, "CNPJ xContato email fone idCSRT hashCSRT", "012"},
        {"accented code", 3.0, "99888777000100", 1, "Ação9", "A\xE7\xE3o9", "CNPJ xContato email fone idCSRT hashCSRT",
         "001"},
        {"identifier 0", 3.0, "99888777000100", 0, csrt, "", "CNPJ xContato email fone", ""},
        {"no code", 3.0, "99888777000100", 1, "", "", "CNPJ xContato email fone", ""},
        {"layout 2.00", 2.0, "99888777000100", 1, csrt, "", "", ""},
        {"no CNPJ", 3.0, "", 1, csrt, "", "", ""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        TCTe doc;
        PreencherCTe(doc, 57, c.versao);
        doc.infRespTec.CNPJ = c.CNPJ;
        // What the model holds of the code is not the writer's business.
        doc.infRespTec.idCSRT = 7;
        doc.infRespTec.hashCSRT = "do modelo";
        TCTeW W(doc);
        W.IdCSRT = c.idCSRT;
        W.CSRT = c.CSRT;
        DocumentoXml xml = Gerar(W);
        EXPECT_TRUE(W.Gerador.ListaDeAlertas.Empty()) << Alertas(W);
        EXPECT_EQ(Contar(xml.get(), "/c:CTe/c:infCte/c:infRespTec"), *c.filhos ? 1 : 0);
        EXPECT_EQ(Filhos(xml.get(), "//c:infRespTec"), c.filhos);
        // The identifier is padded to three digits, 12 becoming 012. An absent element reads as an
        // empty string.
        EXPECT_EQ(Valor(xml.get(), "//c:infRespTec/c:idCSRT"), c.id);
        EXPECT_EQ(doc.infRespTec.idCSRT, 7);
        EXPECT_EQ(doc.infRespTec.hashCSRT, "do modelo");
        if (*c.id == '\0') continue;

        // Id has a three-character prefix before the 44-digit key, and the hash takes the key
        // without it.
        const std::string chave = doc.infCTe.Id.substr(3);
        ASSERT_EQ(chave.size(), 44u);
        const std::string esperado = Sha1Base64(c.bytesCSRT + chave);
        // Rules out the empty string Sha1Base64 returns on failure, which would equal the reading
        // of a missing hashCSRT.
        ASSERT_EQ(esperado.size(), 28u);
        EXPECT_EQ(Valor(xml.get(), "//c:infRespTec/c:hashCSRT"), esperado);
    }
}

TEST_F(CTeWFinaisTest, TechnicalResponsibleFieldsAsHeld) {
    PreencherCTe(CTe);
    CTe.infRespTec.CNPJ = "99.888.777/0001-00";
    CTe.infRespTec.fone = "(11)4004-12";
    TCTeW W(CTe);
    DocumentoXml xml = Gerar(W);
    EXPECT_TRUE(W.Gerador.ListaDeAlertas.Empty()) << Alertas(W);
    EXPECT_EQ(Valor(xml.get(), "//c:infRespTec/c:CNPJ"), "99888777000100");
    EXPECT_EQ(Valor(xml.get(), "//c:infRespTec/c:xContato"), "Suporte Talvi");
    EXPECT_EQ(Valor(xml.get(), "//c:infRespTec/c:email"), "suporte@talvi.example");
    // The telephone is not reduced to its digits.
    EXPECT_EQ(Valor(xml.get(), "//c:infRespTec/c:fone"), "(11)4004-12");

    CTe.infRespTec.CNPJ = "99888777000199";
    CTe.infRespTec.email = "a@b";
    xml = Gerar(W);
    EXPECT_EQ(ContarAlertas(W, "ID:#82/CNPJ(CNPJ(MF)) - Conteúdo inválido"), 1) << Alertas(W);
    EXPECT_EQ(ContarAlertas(W, "ID:#084/email(Endereço de Email) - Tamanho menor que o mínimo permitido"), 1)
        << Alertas(W);
}

TEST_F(CTeWFinaisTest, TheCodeNeverAppearsInTheDocumentOrItsAlerts) {
    const std::string csrt = "SEGREDO-DO-RESPONSAVEL-123";
    PreencherCTe(CTe);
    // Faults in the same group and around it, so that alerts are written while the code is set.
    CTe.infRespTec.CNPJ = "123";
    CTe.infRespTec.xContato = "";
    CTe.infRespTec.fone = "1";
    TCTeW W(CTe);
    W.IdCSRT = 1000;  // too long: an alert on the identifier
    W.CSRT = csrt;
    DocumentoXml xml = Gerar(W);
    // Without alerts the search of their text below would prove nothing, so the test stops here if
    // the faults fail to raise them.
    ASSERT_GE(W.Gerador.ListaDeAlertas.Count(), 4) << Alertas(W);
    EXPECT_EQ(ContarAlertas(W, "ID:#086/idCSRT"), 1) << Alertas(W);
    EXPECT_EQ(W.Gerador.ArquivoFormatoXML.find(csrt), std::string::npos);
    EXPECT_EQ(Alertas(W).find(csrt), std::string::npos) << Alertas(W);
    // An identifier that is too long raises an alert but does not hold back the hash. The code is
    // plain ASCII, so its bytes need no conversion here.
    EXPECT_EQ(Valor(xml.get(), "//c:infRespTec/c:hashCSRT"), Sha1Base64(csrt + CTe.infCTe.Id.substr(3)));

    // Saved, the document holds only the hash as well.
    const std::string arquivo = PastaTemporariaTeste() + "/cte-resptec.xml";
    ASSERT_TRUE(W.Gerador.SalvarArquivo(arquivo));
    std::ifstream f(arquivo, std::ios::binary);
    const std::string salvo((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Shows that the saved file has the hash at all; without this, an empty file would pass the
    // search for the code.
    EXPECT_NE(salvo.find("<hashCSRT>"), std::string::npos);
    EXPECT_EQ(salvo.find(csrt), std::string::npos);
}

}  // namespace

}  // namespace pcte_cte_w_finais_test
