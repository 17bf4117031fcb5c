/*
 * Chooses where a certificate comes from, loads it and keeps what is known of it.
 * CarregarCertificado picks one source loader; file and address loaders put their bytes in the
 * facade's DadosPFX, and CarregarCertificadoDeDadosPFX, which a back-end must override, opens
 * them. Then the AposCarregarCertificado hook runs, and only after it is FpCertificadoLido set.
 * The Cert getters read the same record and start a load by themselves when it is empty.
 * Operations that need a cryptographic library throw here.
 */
#include "fiscal/dfe/ROZuDFeSSLCrypt.h"

#include <sys/stat.h>

#include <cctype>
#include <cmath>
#include <ctime>
#include <filesystem>

#include "fiscal/dfe/ROZuDFeSSL.h"
#include "fiscal/xml/ROZuCalcDigito.h"
#include "fiscal/xml/ROZuException.h"
#include "platform/certstore/PFX.h"
#include "platform/rtl/Arquivos.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/TextUtil.h"

namespace {

std::string DigitosDoNumero(const std::string& Texto) {
    std::string saida;
    // The cast is needed because std::isdigit is undefined for negative values, which a plain char
    // holding an accented byte can be.
    for (char c : Texto)
        if (std::isdigit(static_cast<unsigned char>(c))) saida += c;
    return saida;
}

// The text after the first "CN=" up to the first of the given ends (or the end of the text).
std::string NomeDoCN(const std::string& Nome, const std::string& Fim) {
    const size_t cn = Nome.find("CN=");
    if (cn == std::string::npos) return "";
    const size_t inicio = cn + 3;
    size_t fim = Nome.find(Fim, inicio);
    // Without the end mark the name runs to the next comma. "CN=ACME LTDA:123,O=X" with ":" starts
    // at 3, ends at 12 and gives "ACME LTDA".
    if (fim == std::string::npos) fim = Nome.find(',', inicio);
    return Nome.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio);
}

}  // namespace

void TDadosCertificado::SetSubjectName(const std::string& Valor) {
    // The same text returns early, so values put by hand in RazaoSocial or CNPJ survive a repeated
    // call.
    if (subjectName_ == Valor) return;
    subjectName_ = Valor;
    RazaoSocial = NomeDoCN(Valor, ":");
    // Emptied before the early returns below, or a subject without a number would keep the
    // previous holder's.
    CNPJ.clear();
    const size_t cn = Valor.find("CN=");
    if (cn == std::string::npos) return;
    const size_t doisPontos = Valor.find(':', cn + 3);
    if (doisPontos == std::string::npos) return;
    // Takes at most 14 characters and drops the non-digits, so both lengths fit: "12345678909,OU"
    // leaves the 11 digits of a CPF. A number that passes neither check leaves CNPJ empty.
    const std::string numero = DigitosDoNumero(Valor.substr(doisPontos + 1, 14));
    if (CNPJValido(numero) || CPFValido(numero)) CNPJ = numero;
}

// The name ends at "RFB", else at the comma, and Trim drops the blank before the mark: "CN=AC
// EXEMPLO RFB v5,O=X" gives "AC EXEMPLO".
void TDadosCertificado::SetIssuerName(const std::string& Valor) {
    if (issuerName_ == Valor) return;
    issuerName_ = Valor;
    Certificadora = Trim(NomeDoCN(Valor, "RFB"));
}

// Assigning a new object also resets the two private names. If they stayed, setting the same
// subject again would return early and leave RazaoSocial and CNPJ empty.
void TDadosCertificado::Clear() { *this = TDadosCertificado(); }

TDFeSSLCryptClass::TDFeSSLCryptClass(TDFeSSL& ADFeSSL) : FpDFeSSL(ADFeSSL) {}

// Declared [[noreturn]], which is why the stubs that return a value can end with this call and no
// return statement.
void TDFeSSLCryptClass::NaoSuportado(const std::string& Operacao) const {
    throw VIVOvOVaRuruvizir("\"" + Operacao + "\" não suportado em: " + ClassName());
}

std::string TDFeSSLCryptClass::GetCertPFXData() { return FpDFeSSL.DadosPFX(); }

// Empties the record and the store list but leaves FpCertificadoLido alone; DescarregarCertificado
// is the one that also resets the flag.
void TDFeSSLCryptClass::Clear() {
    FpDadosCertificado.Clear();
    FpListaCertificados.Clear();
}

std::string TDFeSSLCryptClass::CalcHash(std::istream&, TSSLDgst, bool) { NaoSuportado("CalcHash"); }

bool TDFeSSLCryptClass::ValidarHash(std::istream&, TSSLDgst, const std::string&, bool) { NaoSuportado("ValidarHash"); }

bool TDFeSSLCryptClass::ValidarAssinaturaComCertificado(const std::string&, TSSLDgst, const std::string&,
                                                        const std::string&) {
    NaoSuportado("ValidarAssinaturaComCertificado");
}

std::string TDFeSSLCryptClass::CalcHMAC(const std::string&, const std::string&, TSSLDgst) { NaoSuportado("CalcHMAC"); }

void TDFeSSLCryptClass::DescarregarCertificado() {
    Clear();
    FpCertificadoLido = false;
}

std::string TDFeSSLCryptClass::SelecionarCertificado() { NaoSuportado("SelecionarCertificado"); }

void TDFeSSLCryptClass::LerCertificadosStore() { NaoSuportado("LerCertificadosStore"); }

bool TDFeSSLCryptClass::CarregarCertificadoPublico(const std::string&) { NaoSuportado("CarregarCertificadoPublico"); }

void TDFeSSLCryptClass::CarregarCertificadoDeDadosPFX() {
    throw VIVOvOVaRuruvizir("\"CarregarCertificadoDeDadosPFX\" não implementado em: " + ClassName());
}

void TDFeSSLCryptClass::CarregarCertificadoDeNumeroSerie() { NaoSuportado("CarregarCertificadoDeNumeroSerie"); }

// A local copy is trusted while its certificate has more than 15 days left; in its last 15 days the address is
// asked again, once a day (a copy written today is used for the rest of the day). A download replaces the copy
// only when it loads and belongs to the same holder. Loading passes the bytes through the facade's DadosPFX,
// which empties its URLPFX and ArquivoPFX; a refused download puts them back, so that the next load asks the
// address again instead of using the refused bytes.
void TDFeSSLCryptClass::CarregarCertificadoDeURLPFX() {
    const std::string local = FpDFeSSL.ArquivoPFX();
    const std::string endereco = FpDFeSSL.URLPFX();
    std::error_code ec;
    // With the error_code overload a failed check does not throw; it counts as having no copy.
    bool usarCopia = !local.empty() && std::filesystem::exists(local, ec);
    std::string cnpjAnterior;
    if (usarCopia) {
        CarregarCertificadoDeArquivoPFX();
        // The hook runs here already because DataVenc and CNPJ are read just below.
        // CarregarCertificado runs it again at the end, so an override must bear being called
        // twice for one load.
        AposCarregarCertificado();
        const TDateTime hoje = std::floor(Now());
        const double dias = std::floor(FpDadosCertificado.DataVenc) - hoje;
        cnpjAnterior = FpDadosCertificado.CNPJ;
        // Whole days are compared, without the time of day. On the 10th, a certificate ending on
        // the 26th has 16 days and the copy is used; one ending on the 25th has 15, so the file's
        // date decides.
        usarCopia = dias > 15 || std::floor(DataModificacaoArquivo(local)) >= hoje;
    }
    if (usarCopia) return;

    try {
        std::string bytes;
        {
            // Puts UseCertificateHTTP back when the block ends, also when HTTPGet throws, so the
            // setting is off for this download alone.
            struct TRestaurar {
                TDFeSSL& Facade;
                bool Valor;
                ~TRestaurar() { Facade.UseCertificateHTTP = Valor; }
            } restaurar{FpDFeSSL, FpDFeSSL.UseCertificateHTTP};
            FpDFeSSL.UseCertificateHTTP = false;
            bytes = FpDFeSSL.HTTPGet(endereco);
        }
        const int status = FpDFeSSL.HTTPResultCode();
        // Accepts the same 200 to 202 as TDFeSSLHttpClass::Enviar; a 204 or a redirect status
        // raises.
        if (status < 200 || status > 202)
            throw VIVOvOVaRuruvizir("Http erro " + std::to_string(status) + ", baixando Certificado de " + endereco);
        const std::string invalido = "Certificado obtido de " + endereco + " é inválido";
        if (bytes.empty()) throw VIVOvOVaRuruvizir(invalido);
        // The loader takes no argument: the bytes reach it through the facade, so they must be set
        // before it is called.
        FpDFeSSL.SetDadosPFX(bytes);
        // Drops the record of the old copy; its holder lives on in cnpjAnterior for the comparison
        // below.
        DescarregarCertificado();
        try {
            CarregarCertificadoDeDadosPFX();
            AposCarregarCertificado();
        } catch (...) {
            throw VIVOvOVaRuruvizir(invalido);
        }
        // Without an earlier copy, or when that copy had no CNPJ, there is nothing to compare and
        // the holder is not checked.
        if (!cnpjAnterior.empty() && FpDadosCertificado.CNPJ != cnpjAnterior)
            throw VIVOvOVaRuruvizir("CNPJ do Certificado obtido de " + endereco + " é diferente do CNPJ atual");
        if (!local.empty()) {
            // The copy holds a key: for its owner only, from its first byte on.
            GravarArquivoAtomico(local, bytes, true, TAcessoArquivo::SomenteDono);
        }
    } catch (...) {
        // Must come before the two calls below: setting DadosPFX empties URLPFX and ArquivoPFX, so
        // the reverse order would lose them again.
        FpDFeSSL.SetDadosPFX("");
        FpDFeSSL.SetURLPFX(endereco);
        FpDFeSSL.SetArquivoPFX(local);
        throw;
    }
}

// The file's bytes end up in DadosPFX, so a later CarregarCertificado takes them from there and
// does not read the file again.
void TDFeSSLCryptClass::CarregarCertificadoDeArquivoPFX() {
    const std::string arquivo = FpDFeSSL.ArquivoPFX();
    std::error_code ec;
    if (!std::filesystem::exists(arquivo, ec)) throw VIVOvOVaRuruvizir("Arquivo: " + arquivo + " não encontrado");
    // Turns the reader's error into the type this class raises, keeping its text.
    try {
        FpDFeSSL.SetDadosPFX(LerArquivoPFX(arquivo));
    } catch (const EROZuException& e) {
        throw VIVOvOVaRuruvizir(e.what());
    }
    CarregarCertificadoDeDadosPFX();
}

void TDFeSSLCryptClass::CarregarCertificado() {
    DescarregarCertificado();
    Clear();
    try {
        if (!FpDFeSSL.URLPFX().empty())
            CarregarCertificadoDeURLPFX();
        else if (!FpDFeSSL.DadosPFX().empty())
            CarregarCertificadoDeDadosPFX();
        else if (!FpDFeSSL.ArquivoPFX().empty())
            CarregarCertificadoDeArquivoPFX();
        else if (!FpDFeSSL.NumeroSerie().empty())
            CarregarCertificadoDeNumeroSerie();
        else
            throw VIVOvOVaRuruvizir("DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !");
        AposCarregarCertificado();
    } catch (...) {
        // A loader or the hook may have filled part of the record before throwing; without this
        // the getters could return it.
        DescarregarCertificado();
        throw;
    }
    FpCertificadoLido = true;
}

void TDFeSSLCryptClass::CarregarCertificadoSeNecessario() {
    if (!FpCertificadoLido) CarregarCertificado();
}

// Both tests are needed. A record that already has a serial number is returned without a load, and
// a loaded certificate lacking one is not loaded again on each call. The reference is to the live
// record, which the next unload empties.
const TDadosCertificado& TDFeSSLCryptClass::DadosLidos() {
    if (FpDadosCertificado.NumeroSerie.empty() && !FpCertificadoLido) CarregarCertificado();
    return FpDadosCertificado;
}

std::string TDFeSSLCryptClass::CertNumeroSerie() { return DadosLidos().NumeroSerie; }
std::string TDFeSSLCryptClass::CertIssuerName() { return DadosLidos().IssuerName(); }
std::string TDFeSSLCryptClass::CertCertificadora() { return DadosLidos().Certificadora; }
TDateTime TDFeSSLCryptClass::CertDataVenc() { return DadosLidos().DataVenc; }
std::string TDFeSSLCryptClass::CertSubjectName() { return DadosLidos().SubjectName(); }
std::string TDFeSSLCryptClass::CertRazaoSocial() { return DadosLidos().RazaoSocial; }
std::string TDFeSSLCryptClass::CertCNPJ() { return DadosLidos().CNPJ; }
TSSLTipoCertificado TDFeSSLCryptClass::CertTipo() { return DadosLidos().Tipo; }
