// The NFC-e QR-code address with its hash (checked against openssl), the consultation address and the
// contingency key.
#include <gtest/gtest.h>

#include <string>

#include "NotaFiscalFixture.h"
#include "Programa.h"
#include "TestMensagem.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace rozu_nfe_qrcode_test {
using namespace nfe;
using namespace nfe_teste;

namespace {

constexpr const char* Chave = "35240312345678000195650010000001231123456785";
// The same key with emission form 9 (off-line contingency) in its 35th digit.
constexpr const char* ChaveOffline = "35240312345678000195650010000001239123456785";
constexpr const char* Digest = "q6Zl3Xw9nJ0vYk1uT2sR4pO8mN7=";
// "2024-03-05T10:00:00-03:00" and the digest, two hexadecimal digits per byte.
constexpr const char* DhEmiHex = "323032342D30332D30355431303A30303A30302D30333A3030";
constexpr const char* DigestHex = "71365A6C335877396E4A3076596B31755432735234704F386D4E373D";

// SHA-1 of the text followed by the security code, as openssl writes it, upper-cased.
std::string HashOpenSSL(const std::string& Texto, const std::string& Pasta) {
    const std::string arquivo = Pasta + "/qrcode.txt";
    GravarArquivoTexto(arquivo, Texto + CSCTeste);
    const std::string saida = ExecutarPrograma({"openssl", "dgst", "-sha1", "-r", arquivo});
    return UpperCase(saida.substr(0, 40));
}

struct CasoQRCode {
    const char* Caso;
    double Versao;
    int CUF;
    const char* Chave;
    const char* Destinatario;
    const char* BaseQRCode;  // the table's plain address; empty for UrlQRCodeSP
    std::string Prefixo;     // what stands before the hashed parameters' end
    const char* Separador;   // between the hashed text and the hash
};

const CasoQRCode CasosQRCode[] = {
    {"version 2", 4.0, 35, Chave, "12345678909", "", std::string(UrlQRCodeSP2) + "?p=" + Chave + "|2|2|1", "|"},
    {"version 2 off-line", 4.0, 35, ChaveOffline, "", "",
     std::string(UrlQRCodeSP2) + "?p=" + ChaveOffline + "|2|2|05|300.00|" + LowerCase(DigestHex) + "|1", "|"},
    {"version 0 without recipient", 3.1, 31, Chave, " ", "",
     std::string(UrlQRCodeSP) + "?chNFe=" + Chave + "&nVersao=100&tpAmb=2&dhEmi=" + DhEmiHex +
         "&vNF=300.00&vICMS=25.50&digVal=" + DigestHex + "&cIdToken=000001",
     "&cHashQRCode="},
    {"version 0 in São Paulo", 3.1, 35, Chave, "12345678909", "",
     std::string(UrlQRCodeSP) + "?chNFe=" + Chave + "&nVersao=100&tpAmb=2&cDest=12345678909&dhEmi=" +
         LowerCase(DhEmiHex) + "&vNF=300.00&vICMS=25.50&digVal=" + LowerCase(DigestHex) + "&cIdToken=000001",
     "&cHashQRCode="},
    {"version 0 after the address's own parameters", 3.1, 35, Chave, "", "https://nfce.teste.sp/qrcode?origem=1",
     std::string("https://nfce.teste.sp/qrcode?origem=1&chNFe=") + Chave + "&nVersao=100&tpAmb=2&dhEmi=" +
         LowerCase(DhEmiHex) + "&vNF=300.00&vICMS=25.50&digVal=" + LowerCase(DigestHex) + "&cIdToken=000001",
     "&cHashQRCode="},
};

TEST(NFCeQRCode, TheAddressCarriesTheParametersOfItsVersionAndTheirHash) {
    for (const CasoQRCode& c : CasosQRCode) {
        SCOPED_TRACE(c.Caso);
        ComponenteNFeTeste t(moNFCe);
        GravarArquivoTexto(t.Pasta + "/ServicosNFe.ini",
                           TextoServicosNFCe(c.BaseQRCode) + "[NFCe_MG_H]\r\nUsar=NFCe_SP_H\r\n");
        const std::string url =
            t.Componente.GetURLQRCode(c.CUF, taHomologacao, c.Chave, c.Destinatario,
                                      EncodeDateTime(2024, 3, 5, 10, 0, 0), 300, 25.5, Digest, c.Versao);

        ASSERT_EQ(url.substr(0, c.Prefixo.size()), c.Prefixo) << url;
        const std::string resto = url.substr(c.Prefixo.size());
        ASSERT_EQ(resto.substr(0, std::string(c.Separador).size()), c.Separador) << url;
        const std::string hash = resto.substr(std::string(c.Separador).size());
        EXPECT_EQ(hash.size(), 40u);
        // The hash covers the parameters through the token, whatever joins them to the address.
        const size_t inicio = c.Versao >= 4 ? url.find("?p=") + 3 : url.find("chNFe=");
        EXPECT_EQ(hash, HashOpenSSL(c.Prefixo.substr(inicio), t.Pasta));
    }
}

TEST(NFCeQRCode, TheVersionFollowsTheLayoutAndTheConsultationAddressToo) {
    EXPECT_EQ(TROZuNFe::AjustarVersaoQRCode(veqr200, ve310), veqr000);
    EXPECT_EQ(TROZuNFe::AjustarVersaoQRCode(veqr000, ve400), veqr100);
    EXPECT_EQ(TROZuNFe::AjustarVersaoQRCode(veqr200, ve400), veqr200);

    ComponenteNFeTeste t(moNFCe);
    EXPECT_EQ(t.Componente.GetURLConsultaNFCe(35, taHomologacao, 4.0), UrlConsultaSP2);
    EXPECT_EQ(t.Componente.GetURLConsultaNFCe(35, taHomologacao, 3.1), UrlConsultaSP);
    t.Config().Geral().VersaoQRCode = veqr100;
    EXPECT_EQ(t.Componente.GetURLConsultaNFCe(35, taHomologacao, 4.0), UrlConsultaSP);
}

// A made-up security code would give a hash no authority accepts.
TEST(NFCeQRCode, WithoutASecurityCodeThereIsNoAddress) {
    ComponenteNFeTeste t(moNFCe);
    t.Config().Geral().SetCSC("");
    EXPECT_EQ(MensagemDe<EROZuNFeException>([&] {
                  t.Componente.GetURLQRCode(35, taHomologacao, Chave, "", EncodeDateTime(2024, 3, 5, 10, 0, 0), 300, 0,
                                            Digest, 4.0);
              }),
              "CSC não informado");
}

TEST(ChaveContingencia, TheKeyTakesTheRecipientTheValuesAndTheDay) {
    TNFe nfe;
    nfe.Ide.tpNF = tnSaida;
    nfe.Ide.tpEmis = teFSDA;
    nfe.Ide.dEmi = EncodeDateTime(2024, 3, 9, 10, 0, 0);
    nfe.Dest.EnderDest.cMun = 3550308;
    nfe.Dest.EnderDest.UF = "SP";
    nfe.Dest.CNPJCPF = "12345678000195";
    nfe.Emit.EnderEmit.cMun = 3106200;
    nfe.Total.ICMSTot.vNF = 1234.56;
    nfe.Total.ICMSTot.vICMS = 10;
    nfe.Total.ICMSTot.vST = 0;
    EXPECT_EQ(TROZuNFe::GerarChaveContingencia(nfe), "355123456780001950000000012345612098");

    nfe.Dest.EnderDest.UF = "EX";
    EXPECT_EQ(TROZuNFe::GerarChaveContingencia(nfe), "995000000000000000000000012345612091");

    // An incoming invoice takes the issuer's state; a normal emission form writes 0.
    nfe.Dest.EnderDest.UF = "SP";
    nfe.Ide.tpNF = tnEntrada;
    nfe.Ide.tpEmis = teNormal;
    EXPECT_EQ(TROZuNFe::GerarChaveContingencia(nfe).substr(0, 3), "310");
}

}  // namespace

}  // namespace rozu_nfe_qrcode_test
