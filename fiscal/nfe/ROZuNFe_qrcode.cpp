// The NFC-e's QR-code address with its security-code hash, its consultation address, and the contingency key
// printed on security paper.

#include <charconv>
#include <string>

#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/xml/ROZuCalcDigito.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/CodePage.h"
#include "platform/rtl/Codificacao.h"
#include "platform/rtl/Decimal.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

namespace {

TpcnVersaoDF VersaoLayout(double Versao) {
    if (Versao < 3.0) return ve200;
    if (Versao < 3.1) return ve300;
    if (Versao < 4.0) return ve310;
    return ve400;
}

// Two hexadecimal digits per byte of the single-byte text; lower-case in the states that read it so.
std::string Hexadecimal(const std::string& Texto, int CUF) {
    const std::string hex = TextoParaHex(Utf8ParaAnsi(Texto));
    return CUF == 35 || CUF == 41 || CUF == 50 ? LowerCase(hex) : hex;
}

std::string Valor(Currency V) { return FormatarDecimal(V, 2, '.'); }

// The identifier of the security code as a whole number without leading zeros; "0" when it is no number.
std::string NumeroIdCSC(const std::string& IdCSC) {
    const std::string texto = Trim(IdCSC);
    long long numero = 0;
    // from_chars reports bad input in erro instead of throwing, and fim shows whether the whole
    // text was used: "000001" gives "1", while "12a", an empty text or a number too large gives
    // "0".
    const auto [fim, erro] = std::from_chars(texto.data(), texto.data() + texto.size(), numero);
    return std::to_string(erro == std::errc() && fim == texto.data() + texto.size() ? numero : 0);
}

}  // namespace

// A layout before ve400 gives veqr000 whatever is configured; from ve400 on, the configured
// version counts but never falls below veqr100.
TpcnVersaoQrCode TROZuNFe::AjustarVersaoQRCode(TpcnVersaoQrCode AVersaoQRCode, TpcnVersaoDF AVersaoXML) {
    if (AVersaoXML < ve400) return veqr000;
    return AVersaoQRCode > veqr100 ? AVersaoQRCode : veqr100;
}

std::string TROZuNFe::GetURLConsultaNFCe(int CUF, TpcnTipoAmbiente TipoAmbiente, double Versao) {
    const TpcnVersaoQrCode versao = AjustarVersaoQRCode(Configuracoes().Geral().VersaoQRCode, VersaoLayout(Versao));
    return LerURLDeParams("NFCe", CUFToSiglaUF(CUF), TipoAmbiente, "URL-ConsultaNFCe", VersaoQrCodeToDbl(versao));
}

std::string TROZuNFe::GetURLQRCode(int CUF, TpcnTipoAmbiente TipoAmbiente, const std::string& AChaveNFe,
                                   const std::string& Destinatario, TDateTime DataHoraEmissao, Currency ValorTotalNF,
                                   Currency ValorTotalICMS, const std::string& DigestValue, double Versao) {
    const TGeralConfNFe& geral = Configuracoes().Geral();
    // A made-up code would give a hash no authority accepts: the NFC-e is not signed without the real one.
    if (geral.CSC().empty()) throw EROZuNFeException("CSC não informado");

    const TpcnVersaoQrCode versao = AjustarVersaoQRCode(geral.VersaoQRCode, VersaoLayout(Versao));
    const std::string uf = CUFToSiglaUF(CUF);
    const std::string base = LerURLDeParams("NFCe", uf, TipoAmbiente, "URL-QRCode", VersaoQrCodeToDbl(versao));
    // Only digits may remain, since the contingency test below reads a fixed position of the key.
    const std::string chave = SomenteDigitos(AChaveNFe);
    const std::string destinatario = Trim(Destinatario);
    const std::string dhEmi =
        Hexadecimal(DataHoraComFusoUF(DataHoraEmissao, uf, Configuracoes().WebServices().TimeZoneConf), CUF);
    const std::string digVal = Hexadecimal(DigestValue, CUF);
    const std::string ambiente = TipoAmbienteToStr(TipoAmbiente);

    // The same identifier is written in two ways: "1" becomes "000001" before veqr200 and stays
    // "1" from there on.
    const std::string idToken =
        versao < veqr200 ? ZerosEsquerda(NumeroIdCSC(geral.IdCSC()), 6) : NumeroIdCSC(geral.IdCSC());

    std::string parametros;
    if (versao < veqr200) {
        // An empty recipient drops the whole cDest parameter. The text ends in "&cIdToken=" so
        // that the identifier appended below completes it, both for the hash and for the address.
        parametros = "chNFe=" + chave + "&nVersao=100&tpAmb=" + ambiente +
                     (destinatario.empty() ? "" : "&cDest=" + destinatario) + "&dhEmi=" + dhEmi +
                     "&vNF=" + Valor(ValorTotalNF) + "&vICMS=" + Valor(ValorTotalICMS) + "&digVal=" + digVal +
                     "&cIdToken=";
    } else {
        // Fields are told apart by position alone here, so their order and the closing bar matter:
        // the identifier is appended straight after it.
        parametros = chave + "|2|" + ambiente + "|";
        // Off-line contingency: the reader of the code cannot look the document up yet.
        if (chave.size() > 34 && chave[34] == '9')
            parametros += FormatDateTime("dd", DataHoraEmissao) + "|" + Valor(ValorTotalNF) + "|" + digVal + "|";
    }

    // The security code goes into the hashed text only and never into the address. The hash covers
    // exactly the parameters and identifier that are returned, so a change to one must reach the
    // other.
    const std::string hash = TextoParaHex(SHA1Texto(Utf8ParaAnsi(parametros + idToken + geral.CSC())));
    // A base address that already has a query is continued with "&" instead of a second "?".
    if (versao < veqr200)
        return base + (base.find('?') == std::string::npos ? "?" : "&") + parametros + idToken + "&cHashQRCode=" + hash;
    return base + (base.find("?p=") == std::string::npos ? "?p=" : "") + parametros + idToken + "|" + hash;
}

std::string TROZuNFe::GerarChaveContingencia(const TNFe& FNFe) {
    const bool exterior = FNFe.Dest.EnderDest.UF == "EX";
    // An outgoing document takes the recipient's municipality, any other the issuer's.
    const int cMun = FNFe.Ide.tpNF == tnSaida ? FNFe.Dest.EnderDest.cMun : FNFe.Emit.EnderEmit.cMun;
    // The first two digits of a municipality code are its state: 3550308 gives "35". A recipient
    // abroad has none and gets "99".
    std::string chave = exterior ? "99" : std::to_string(cMun).substr(0, 2);

    switch (FNFe.Ide.tpEmis) {
        case teContingencia:
        case teFSDA:
        case teSVCAN:
        case teSVCRS:
            chave += TipoEmissaoToStr(FNFe.Ide.tpEmis);
            break;
        default:
            chave += '0';
    }

    // An 11-digit CPF is padded to the width of a CNPJ with three zeros.
    chave += exterior ? std::string(14, '0') : ZerosEsquerda(FNFe.Dest.CNPJCPF, 14);
    // The total goes in as cents without a separator: 1234.50 becomes "123450" and then
    // "00000000123450".
    chave += ZerosEsquerda(SomenteDigitos(FormatarDecimal(FNFe.Total.ICMSTot.vNF, 2, '.')), 14);
    chave += FNFe.Total.ICMSTot.vICMS != 0 ? '1' : '2';
    chave += FNFe.Total.ICMSTot.vST != 0 ? '1' : '2';
    chave += FormatDateTime("dd", FNFe.Ide.dEmi);

    // The parts add up to 2 + 1 + 14 + 14 + 1 + 1 + 2 = 35 digits. A key of another length, or
    // with something other than digits in it, ends in "0" instead of a calculated check digit.
    constexpr size_t TamanhoSemDigito = 35;
    const bool completa = chave.size() == TamanhoSemDigito && SomenteDigitos(chave) == chave;
    return chave + (completa ? Modulo11(chave) : "0");
}

}  // namespace nfe
