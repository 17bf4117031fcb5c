/*
 * Cleans one document number, runs the check of its kind and gives the outcome as a Portuguese
 * message, where an empty text means success. Validar clears the last outcome, stores the cleaned
 * number in FDoctoValidado and hands over to one check, which reads that member and leaves its
 * verdict in FMsgErro and any computed digits in FDigitoCalculado. The kind and the options must
 * be set before Validar, which reads them as it runs. Formatar cleans the number again by itself,
 * so it needs no earlier check. The free functions at the end build a new validator for each call
 * and share no state.
 */
#include "fiscal/xml/ROZuValidador.h"

#include <algorithm>
#include <iterator>

#include "fiscal/xml/ROZuException.h"
#include "fiscal/xml/ROZuValidador_Comum.h"
#include "platform/rtl/TextUtil.h"

namespace validador {

// Joining the entries gives the text back unchanged: "ção" comes out as three entries of 2, 2 and
// 1 bytes. Each turn takes at least one byte, so the loop ends even on malformed UTF-8.
std::vector<std::string> Caracteres(std::string_view Texto) {
    std::vector<std::string> r;
    for (size_t i = 0; i < Texto.size();) {
        size_t n = 1;
        // Continuation bytes (10xxxxxx) belong to the character that started before them.
        while (i + n < Texto.size() && (static_cast<unsigned char>(Texto[i + n]) & 0xC0) == 0x80) ++n;
        r.emplace_back(Texto.substr(i, n));
        i += n;
    }
    return r;
}

}  // namespace validador

namespace {

// Names of the kinds, in the order of TROZuValTipoDocto, for the empty-number message.
constexpr const char* NomesTipo[] = {"CPF",
                                     "CNPJ",
                                     "UF",
                                     "Inscrição Estadual",
                                     "Número de Cheque",
                                     "PIS",
                                     "CEP",
                                     "Número de Cartão",
                                     "SUFRAMA",
                                     "GTIN",
                                     "Renavam",
                                     "E-Mail",
                                     "Carteira Nacional de Habilitação",
                                     "Prefixo do Código GTIN",
                                     "CAEPF",
                                     "Placa",
                                     "Número Cartão Nacional do SUS"};
constexpr int QuantidadeTipos = static_cast<int>(std::size(NomesTipo));
// Relies on docCNS being the last kind and compares counts alone: names in the wrong order still
// compile, and a kind would then report another's name.
static_assert(QuantidadeTipos == docCNS + 1, "one name per kind");

}  // namespace

void TROZuValidador::SetDocumento(const std::string& Valor) {
    // Setting the same text again keeps the last outcome, message included.
    if (Valor == FDocumento) return;
    FDocumento = Valor;
    FMsgErro = "Função Validar não foi chamada";
    FDigitoCalculado.clear();
    // Uses the kind and IgnorarChar of this moment. Validar cleans again, so options changed after
    // this call still take effect there.
    FDoctoValidado = Limpar();
}

// With the default IgnorarChar, "12.345-678" becomes "12345678".
std::string TROZuValidador::Limpar() const {
    // Dots and hyphens are part of an e-mail address, so nothing is removed from it and its case
    // is kept.
    if (TipoDocto == docEmail) return Trim(FDocumento);
    // Both texts are compared by whole characters; removing single bytes could tear an accented
    // letter apart.
    const auto ignorar = validador::Caracteres(IgnorarChar);
    std::string r;
    for (const auto& c : validador::Caracteres(FDocumento))
        if (std::find(ignorar.begin(), ignorar.end(), c) == ignorar.end()) r += c;
    // Trimming comes last because a removal can expose a blank: "123 -" first becomes "123 ".
    // Blanks inside the number stay.
    return Trim(UpperCase(r));
}

// Padding never cuts: a number longer than its kind's length keeps every digit and fails the length check,
// instead of being shortened into some other, possibly valid, number.
void TROZuValidador::Ajustar(size_t Tamanho) {
    // With AjustarTamanho, a postal code typed as "1310100" becomes "01310100".
    if (AjustarTamanho) FDoctoValidado = PadLeft(FDoctoValidado, Tamanho, '0');
}

void TROZuValidador::AcrescentarDigito(const char* Texto) {
    // Appends, so the message must be set first. A number refused for its length or characters has
    // no computed digit, because Validar cleared it, and its message stays as it is.
    if (ExibeDigitoCorreto && !FDigitoCalculado.empty()) FMsgErro += Texto + FDigitoCalculado;
}

bool TROZuValidador::Validar() {
    const int tipo = static_cast<int>(TipoDocto);
    // Comes before any state changes and keeps the index into NomesTipo within the table.
    // RaiseExcept has no say here.
    if (tipo < 0 || tipo >= QuantidadeTipos) throw VIVOvOVaRuruvizir("Tipo de documento informado inválido!");

    FMsgErro.clear();
    FDigitoCalculado.clear();
    FDoctoValidado = Limpar();

    if (FDoctoValidado.empty()) {
        // An allowed empty number leaves with an empty message and without a call to OnMsgErro.
        if (PermiteVazio) return true;
        FMsgErro = std::string(NomesTipo[tipo]) + " não pode ser vazio.";
    } else {
        switch (TipoDocto) {
            case docCPF:
                ValidarCPF();
                break;
            case docCNPJ:
                ValidarCNPJ();
                break;
            case docUF:
                // Takes the state as an argument because ValidarCEP uses the same check on
                // Complemento.
                ValidarUF(FDoctoValidado);
                break;
            case docInscEst:
                ValidarIE();
                break;
            case docNumCheque:
                ValidarCheque();
                break;
            case docPIS:
                ValidarPIS();
                break;
            case docCEP:
                ValidarCEP();
                break;
            case docCartaoCredito:
                ValidarCartaoCredito();
                break;
            case docSuframa:
                ValidarSuframa();
                break;
            case docGTIN:
                ValidarGTIN();
                break;
            case docRenavam:
                ValidarRenavam();
                break;
            case docEmail:
                ValidarEmail();
                break;
            case docCNH:
                ValidarCNH();
                break;
            case docPrefixoGTIN:
                ValidarPrefixoGTIN();
                break;
            case docCAEPF:
                ValidarCAEPF();
                break;
            case docPlacaMercosul:
                ValidarPlaca();
                break;
            case docCNS:
                ValidarCNS();
                break;
        }
    }

    if (FMsgErro.empty()) return true;
    // The handler runs before the raise, so it gets the message whether or not RaiseExcept is set.
    if (OnMsgErro) OnMsgErro(FMsgErro);
    if (RaiseExcept) throw VIVOvOVaRuruvizir(FMsgErro);
    return false;
}

std::string TROZuValidador::Formatar() const {
    // Starts from Documento, not from DoctoValidado, so the zeros Ajustar adds do not appear in
    // the formatted number.
    const std::string numero = Limpar();
    switch (TipoDocto) {
        case docCPF:
            return MascararCPF(numero);
        case docCNPJ:
            return MascararCNPJ(numero);
        case docInscEst:
            return MascararInscricaoEstadual(numero, Complemento);
        case docNumCheque:
            return MascararNumeroCheque(numero);
        case docPIS:
            return MascararPIS(numero);
        case docCEP:
            return MascararCEP(numero);
        case docCAEPF:
            return MascararCAEPF(numero);
        case docPlacaMercosul:
            return MascararPlaca(numero);
        default:
            return numero;
    }
}

std::string MensagemErroDocumento(TROZuValTipoDocto Tipo, const std::string& Documento,
                                  const std::string& Complemento) {
    TROZuValidador validador;
    // A failed check then comes back as false, with its text in MsgErro.
    validador.RaiseExcept = false;
    validador.PermiteVazio = false;
    validador.TipoDocto = Tipo;
    validador.SetDocumento(Documento);
    validador.Complemento = Complemento;
    try {
        return validador.Validar() ? "" : validador.MsgErro();
    } catch (const VIVOvOVaRuruvizir& e) {
        // Only a kind outside the enumeration raises here; these functions report instead.
        return e.what();
    }
}

std::string MensagemErroInscricaoEstadual(const std::string& IE, const std::string& UF) {
    return MensagemErroDocumento(docInscEst, IE, UF);
}

std::string MensagemErroGTIN(const std::string& GTIN) { return MensagemErroDocumento(docGTIN, GTIN); }

std::string MensagemErroPrefixoGTIN(const std::string& GTIN) { return MensagemErroDocumento(docPrefixoGTIN, GTIN); }

bool InscricaoEstadualValida(const std::string& IE, const std::string& UF) {
    return MensagemErroInscricaoEstadual(IE, UF).empty();
}

bool GTINValido(const std::string& GTIN) { return MensagemErroGTIN(GTIN).empty(); }

bool PrefixoGTINValido(const std::string& GTIN) { return MensagemErroPrefixoGTIN(GTIN).empty(); }
