#pragma once

#include <functional>
#include <string>

#include "fiscal/xml/ROZuCalcDigito.h"

// Kinds of Brazilian document number the validator knows. The ordinals are stored by callers: keep the order.
// The fixed underlying type makes a stored ordinal outside the list a value the validator can refuse.
enum TROZuValTipoDocto : int {
    docCPF,
    docCNPJ,
    docUF,
    docInscEst,
    docNumCheque,
    docPIS,
    docCEP,
    docCartaoCredito,
    docSuframa,
    docGTIN,
    docRenavam,
    docEmail,
    docCNH,
    docPrefixoGTIN,
    docCAEPF,
    docPlacaMercosul,
    docCNS
};

// Checks and formats one document number of kind TipoDocto.
// Validar cleans Documento (removes the IgnorarChar characters, upper-cases, trims; an e-mail is only trimmed)
// into DoctoValidado and runs the kind's check. A failure is a Portuguese text in MsgErro, passed to OnMsgErro;
// with RaiseExcept it is then raised as VIVOvOVaRuruvizir, else Validar returns false. A kind outside the
// enumeration always raises. Complemento carries the state letters of a registration (docInscEst) or the
// optional state of a postal code (docCEP).
class TROZuValidador {
public:
    TROZuValTipoDocto TipoDocto = docCPF;
    std::string Complemento;
    bool ExibeDigitoCorreto = false;  // append the computed check digit to the message
    std::string IgnorarChar = "./-";
    bool AjustarTamanho = false;  // pad with zeros on the left to the kind's length
    bool PermiteVazio = false;
    bool RaiseExcept = false;
    std::function<void(const std::string& MsgErro)> OnMsgErro;

    const std::string& GetDocumento() const { return FDocumento; }
    // A different value resets the outcome: MsgErro says Validar was not run yet.
    void SetDocumento(const std::string& Valor);

    const std::string& DoctoValidado() const { return FDoctoValidado; }
    const std::string& MsgErro() const { return FMsgErro; }
    const std::string& DigitoCalculado() const { return FDigitoCalculado; }
    TROZuCalcDigito& Modulo() { return FModulo; }

    bool Validar();
    // The cleaned number in the kind's mask (unmasked kinds give the cleaned number).
    std::string Formatar() const;

private:
    std::string FDocumento;
    std::string FDoctoValidado;
    std::string FMsgErro;
    std::string FDigitoCalculado;
    TROZuCalcDigito FModulo;

    std::string Limpar() const;
    void Ajustar(size_t Tamanho);
    void AcrescentarDigito(const char* Texto);

    void ValidarCPF();
    void ValidarCNPJ();
    void ValidarUF(const std::string& UF);
    void ValidarIE();
    void ValidarCheque();
    void ValidarPIS();
    void ValidarCEP();
    void ValidarCartaoCredito();
    void ValidarSuframa();
    void ValidarGTIN();
    void ValidarRenavam();
    void ValidarEmail();
    void ValidarCNH();
    void ValidarPrefixoGTIN();
    void ValidarCAEPF();
    void ValidarPlaca();
    void ValidarCNS();
};

// '' when the number passes, else the validator's message. They run without padding, never accept an empty
// number and never raise.
std::string MensagemErroDocumento(TROZuValTipoDocto Tipo, const std::string& Documento,
                                  const std::string& Complemento = "");
std::string MensagemErroInscricaoEstadual(const std::string& IE, const std::string& UF);
std::string MensagemErroGTIN(const std::string& GTIN);
std::string MensagemErroPrefixoGTIN(const std::string& GTIN);

bool InscricaoEstadualValida(const std::string& IE, const std::string& UF);
bool GTINValido(const std::string& GTIN);
bool PrefixoGTINValido(const std::string& GTIN);

// Masks for showing numbers. In a mask text "*" stands for one character of the number.
std::string MascararCPF(const std::string& CPF);
std::string MascararCNPJ(const std::string& CNPJ);
std::string MascararCNPJouCPF(const std::string& Documento);
std::string MascararCAEPF(const std::string& CAEPF);
std::string MascararPlaca(const std::string& Placa);
std::string MascararCEP(const std::string& CEP);
std::string MascararCEPNumero(int CEP);
std::string MascararTelefone(const std::string& Telefone, const std::string& DDDPadrao = "");
std::string MascararNumeroCheque(const std::string& NumCheque);
std::string MascararPIS(const std::string& PIS);
std::string MascararSUFRAMA(const std::string& SUFRAMA);
std::string MascararInscricaoEstadual(const std::string& IE, const std::string& UF);
std::string MascaraInscricaoEstadual(const std::string& IE, const std::string& UF);
// Lays the trimmed Texto into Mascara from the right; "*" places left over take "0".
std::string AplicarMascara(const std::string& Texto, const std::string& Mascara);
