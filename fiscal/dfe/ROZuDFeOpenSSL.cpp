#include "fiscal/dfe/ROZuDFeOpenSSL.h"

#include <climits>
#include <cstdio>
#include <ctime>
#include <istream>
#include <map>
#include <mutex>
#include <sstream>

#include <openssl/asn1.h>
#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/objects.h>
#include <openssl/x509v3.h>

#include "fiscal/dfe/ROZuDFeSSL.h"
#include "fiscal/xml/ROZuException.h"
#include "platform/rtl/Codificacao.h"
#include "platform/rtl/OpenSSL.h"
#include "platform/rtl/TextUtil.h"

namespace {

constexpr size_t TamanhoBloco = 32768;
const char* const ErroBiblioteca = "Erro ao carregar bibliotecas do OpenSSL";
const char* const ErroSenha = "Erro ao ler informações do Certificado.\r\nProvavelmente a senha está errada";

// OpenSSL 3 loads itself on first use; this only makes the failure of that visible, once per process.
void GarantirBiblioteca() {
    static std::once_flag uma;
    static bool carregada = false;
    std::call_once(uma, [] { carregada = OPENSSL_init_crypto(OPENSSL_INIT_LOAD_CRYPTO_STRINGS, nullptr) == 1; });
    if (!carregada) throw VIVOvOVaRuruvizir(ErroBiblioteca);
}

// The failing call and the library's own reason, for the work that cannot be done.
[[noreturn]] void FalharOpenSSL(const std::string& Funcao) {
    const std::string erros = ErrosOpenSSL();
    throw VIVOvOVaRuruvizir(Funcao + " falhou" + (erros.empty() ? "" : ": " + erros));
}

// The digest, fetched once per thread: fetching takes the library's method-store lock, which threads signing at
// once would otherwise queue on. Explicit fetching refuses digests the loaded providers lack (md2, md4 and "sha"
// in OpenSSL 3) at once, instead of failing later inside the digest.
const EVP_MD* BuscarDigest(TSSLDgst Digest) {
    thread_local std::map<TSSLDgst, EVP_MDPtr> buscados;
    EVP_MDPtr& md = buscados[Digest];
    if (!md) {
        const char* nome = NomeDigestOpenSSL(Digest);
        md.reset(EVP_MD_fetch(nullptr, nome, nullptr));
        ERR_clear_error();
        if (!md) throw VIVOvOVaRuruvizir(std::string("Erro ao carregar Digest: ") + nome);
    }
    return md.get();
}

template <class Alimentar>
void LerEmBlocos(std::istream& AStream, Alimentar alimentar) {
    AStream.clear();
    AStream.seekg(0, std::ios::beg);
    std::string bloco(TamanhoBloco, '\0');
    while (AStream) {
        AStream.read(bloco.data(), static_cast<std::streamsize>(bloco.size()));
        const auto lidos = AStream.gcount();
        if (lidos <= 0) break;
        alimentar(reinterpret_cast<const unsigned char*>(bloco.data()), static_cast<size_t>(lidos));
    }
    if (AStream.bad()) throw VIVOvOVaRuruvizir("Falha ao ler os dados do hash");
}

// A distinguished name as "C=BR, O=..., CN=...": short names, ", " between parts and " + " inside one, values
// converted to UTF-8 and printed as they are.
std::string NomeDistinto(const X509_NAME* Nome) {
    BIOPtr canal(BIO_new(BIO_s_mem()));
    if (!canal) FalharOpenSSL("BIO_new");
    if (X509_NAME_print_ex(canal.get(), Nome, 0, XN_FLAG_SEP_CPLUS_SPC | ASN1_STRFLGS_UTF8_CONVERT) < 0)
        FalharOpenSSL("X509_NAME_print_ex");
    char* dados = nullptr;
    const long tamanho = BIO_get_mem_data(canal.get(), &dados);
    return tamanho > 0 ? std::string(dados, static_cast<size_t>(tamanho)) : std::string();
}

// The value of the other-name with that OID in the subject's alternative names, decoded by the library's
// ASN.1 reader (an OCTET STRING or any string type gives its content); empty when there is none.
std::string ValorOutroNome(const X509& Certificado, const char* OID) {
    GENERAL_NAMESPtr nomes(
        static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(&Certificado, NID_subject_alt_name, nullptr, nullptr)));
    ERR_clear_error();
    if (!nomes) return "";
    for (int i = 0; i < sk_GENERAL_NAME_num(nomes.get()); ++i) {
        const GENERAL_NAME* nome = sk_GENERAL_NAME_value(nomes.get(), i);
        if (!nome || nome->type != GEN_OTHERNAME || !nome->d.otherName) continue;
        const OTHERNAME* outro = nome->d.otherName;
        char texto[64];
        if (OBJ_obj2txt(texto, sizeof texto, outro->type_id, 1) <= 0 || std::string(texto) != OID) continue;
        const ASN1_TYPE* valor = outro->value;
        if (!valor) continue;
        switch (valor->type) {
            case V_ASN1_OCTET_STRING:
            case V_ASN1_PRINTABLESTRING:
            case V_ASN1_UTF8STRING:
            case V_ASN1_IA5STRING:
            case V_ASN1_VISIBLESTRING:
            case V_ASN1_T61STRING: {
                const ASN1_STRING* s = valor->value.asn1_string;
                if (!s) continue;
                return std::string(reinterpret_cast<const char*>(ASN1_STRING_get0_data(s)),
                                   static_cast<size_t>(ASN1_STRING_length(s)));
            }
            default:
                continue;
        }
    }
    return "";
}

// An ASN.1 time (UTCTime or GeneralizedTime, RFC 5280) in the computer's local time; 0 when unreadable.
TDateTime HoraLocal(const ASN1_TIME* Tempo) {
    std::tm utc{};
    if (!Tempo || ASN1_TIME_to_tm(Tempo, &utc) != 1) {
        ERR_clear_error();
        return 0;
    }
    const time_t segundos = timegm(&utc);
    std::tm local{};
    if (!localtime_r(&segundos, &local)) return 0;
    TDateTime data = 0;
    TDateTime hora = 0;
    if (!TryEncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, data) ||
        !TryEncodeTime(local.tm_hour, local.tm_min, local.tm_sec, 0, hora))
        return 0;
    return data + hora;
}

// Whether Assinatura is a valid signature of the stream's bytes under the key.
bool AssinaturaValida(std::istream& AStream, TSSLDgst Digest, const std::string& Assinatura, EVP_PKEY* Publica) {
    const EVP_MD* md = BuscarDigest(Digest);
    EVP_MD_CTXPtr ctx(EVP_MD_CTX_new());
    if (!ctx) FalharOpenSSL("EVP_MD_CTX_new");
    if (EVP_DigestVerifyInit(ctx.get(), nullptr, md, nullptr, Publica) != 1) FalharOpenSSL("EVP_DigestVerifyInit");
    LerEmBlocos(AStream, [&](const unsigned char* b, size_t n) {
        if (EVP_DigestVerifyUpdate(ctx.get(), b, n) != 1) FalharOpenSSL("EVP_DigestVerifyUpdate");
    });
    const int resultado =
        EVP_DigestVerifyFinal(ctx.get(), reinterpret_cast<const unsigned char*>(Assinatura.data()), Assinatura.size());
    ERR_clear_error();  // a bad signature is an answer, not a failure
    return resultado == 1;
}

// The certificate of a DER text in Base64; null when it is none.
X509Ptr CertificadoDoBase64(const std::string& Base64) {
    std::string der;
    if (!TentarDecodificarBase64(Trim(Base64), der) || der.empty() || der.size() > INT_MAX) return nullptr;
    const auto* p = reinterpret_cast<const unsigned char*>(der.data());
    X509Ptr certificado(d2i_X509(nullptr, &p, static_cast<long>(der.size())));
    ERR_clear_error();
    return certificado;
}

}  // namespace

const char* NomeDigestOpenSSL(TSSLDgst Digest) {
    static constexpr const char* Nomes[] = {"md2", "md4", "md5", "rmd160", "sha", "sha1", "sha256", "sha512"};
    return Nomes[Digest];
}

void LerDadosCertificadoOpenSSL(const X509& Certificado, TDadosCertificado& Dados) {
    Dados.Clear();
    Dados.NumeroSerie = NumeroSerieX509(Certificado);

    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int tamanho = 0;
    if (X509_digest(&Certificado, EVP_sha1(), digest, &tamanho) != 1) FalharOpenSSL("X509_digest");
    Dados.ThumbPrint = TextoParaHex(std::string_view(reinterpret_cast<const char*>(digest), tamanho));

    Dados.SetSubjectName(NomeDistinto(X509_get_subject_name(&Certificado)));
    if (Dados.CNPJ.empty()) {
        const std::string cnpj = Trim(ValorOutroNome(Certificado, "2.16.76.1.3.3"));
        if (!cnpj.empty()) {
            Dados.CNPJ = cnpj.substr(0, 14);
        } else {
            // The holder's data of a person's certificate: birth date (8), then the CPF (11).
            const std::string pessoa = ValorOutroNome(Certificado, "2.16.76.1.3.1");
            if (pessoa.size() >= 19) Dados.CNPJ = pessoa.substr(8, 11);
        }
    }
    Dados.DataVenc = HoraLocal(X509_get0_notAfter(&Certificado));
    Dados.SetIssuerName(NomeDistinto(X509_get_issuer_name(&Certificado)));

    unsigned char* der = nullptr;
    const int tamanhoDer = i2d_X509(&Certificado, &der);
    if (tamanhoDer <= 0) FalharOpenSSL("i2d_X509");
    Dados.DERBase64 = CodificarBase64(std::string(reinterpret_cast<const char*>(der), tamanhoDer));
    OPENSSL_free(der);
    Dados.Tipo = tpcA1;  // a key that came in a PFX file is a software key
}

TDFeOpenSSL::TDFeOpenSSL(TDFeSSL& ADFeSSL) : TDFeSSLCryptClass(ADFeSSL) {}

TDFeOpenSSL::~TDFeOpenSSL() { TDFeOpenSSL::DescarregarCertificado(); }

void TDFeOpenSSL::Clear() {
    TDFeSSLCryptClass::Clear();
    FVersion.clear();
    FOldVersion = false;
}

void TDFeOpenSSL::CalcularVersao() {
    if (!FVersion.empty()) return;
    const unsigned long numero = OpenSSL_version_num();
    if (numero > 0) {
        char hexa[32];
        std::snprintf(hexa, sizeof hexa, "%09lX", numero);
        const std::string h = hexa;
        FVersion = h.substr(0, 2) + "." + h.substr(2, 2) + "." + h.substr(4, 2) + "." + h.substr(6);
    } else {
        const std::string texto = OpenSSL_version(OPENSSL_VERSION);
        const size_t branco = texto.find(' ');
        FVersion =
            branco == std::string::npos ? "" : Trim(texto.substr(branco + 1, texto.find(' ', branco + 1) - branco - 1));
    }
    FOldVersion = numero < 0x10100000UL;
}

std::string TDFeOpenSSL::OpenSSLVersion() {
    CalcularVersao();
    return OpenSSL_version(OPENSSL_VERSION);
}

bool TDFeOpenSSL::OpenSSLOldVersion() {
    CalcularVersao();
    return FOldVersion;
}

std::string TDFeOpenSSL::Versao() {
    try {
        GarantirBiblioteca();
    } catch (const VIVOvOVaRuruvizir&) {
        return ErroBiblioteca;
    }
    return OpenSSLVersion();
}

void TDFeOpenSSL::CarregarPFX(const std::string& Dados, const std::string& Senha) {
    GarantirBiblioteca();
    FPrivKey.reset();
    FCert.reset();
    TPFX pfx;
    // A file that is no PFX or a wrong password keep the library's old text; what a PFX lacks, a protection that
    // cannot be read, a damaged PFX or one that would take too long to open is said as it is.
    switch (const TAberturaPFX abertura = AbrirPFX(Dados, Senha, pfx)) {
        case TAberturaPFX::Aberto:
            break;
        case TAberturaPFX::NaoEhPFX:
        case TAberturaPFX::SenhaErrada:
            throw VIVOvOVaRuruvizir(ErroSenha);
        default:
            throw VIVOvOVaRuruvizir(MensagemPFX(abertura));
    }
    FCert = std::move(pfx.Certificado);
    FPrivKey = std::move(pfx.ChavePrivada);
    LerDadosCertificadoOpenSSL(*FCert, FpDadosCertificado);
}

void TDFeOpenSSL::CarregarCertificadoDeDadosPFX() { CarregarPFX(FpDFeSSL.DadosPFX(), FpDFeSSL.Senha()); }

void TDFeOpenSSL::DescarregarCertificado() {
    FPrivKey.reset();
    FCert.reset();
    TDFeSSLCryptClass::DescarregarCertificado();
}

bool TDFeOpenSSL::CarregarCertificadoPublico(const std::string& DadosX509Base64) {
    DescarregarCertificado();
    GarantirBiblioteca();
    X509Ptr certificado = CertificadoDoBase64(DadosX509Base64);
    if (!certificado) return false;
    LerDadosCertificadoOpenSSL(*certificado, FpDadosCertificado);
    // Kept without a key, so that signatures can be checked against it.
    FCert = std::move(certificado);
    return true;
}

std::string TDFeOpenSSL::CalcHash(std::istream& AStream, TSSLDgst Digest, bool Assina) {
    GarantirBiblioteca();
    if (Assina && !FPrivKey) CarregarCertificado();
    if (Assina && !FPrivKey) throw VIVOvOVaRuruvizirNoPrivateKey("Certificado sem chave privada");
    const EVP_MD* md = BuscarDigest(Digest);
    EVP_MD_CTXPtr ctx(EVP_MD_CTX_new());
    if (!ctx) FalharOpenSSL("EVP_MD_CTX_new");
    if (Assina) {
        if (EVP_DigestSignInit(ctx.get(), nullptr, md, nullptr, FPrivKey.get()) != 1)
            FalharOpenSSL("EVP_DigestSignInit");
        LerEmBlocos(AStream, [&](const unsigned char* b, size_t n) {
            if (EVP_DigestSignUpdate(ctx.get(), b, n) != 1) FalharOpenSSL("EVP_DigestSignUpdate");
        });
        size_t tamanho = 0;
        if (EVP_DigestSignFinal(ctx.get(), nullptr, &tamanho) != 1) FalharOpenSSL("EVP_DigestSignFinal");
        std::string assinatura(tamanho, '\0');
        if (EVP_DigestSignFinal(ctx.get(), reinterpret_cast<unsigned char*>(assinatura.data()), &tamanho) != 1)
            FalharOpenSSL("EVP_DigestSignFinal");
        assinatura.resize(tamanho);
        return assinatura;
    }
    if (EVP_DigestInit_ex(ctx.get(), md, nullptr) != 1) FalharOpenSSL("EVP_DigestInit_ex");
    LerEmBlocos(AStream, [&](const unsigned char* b, size_t n) {
        if (EVP_DigestUpdate(ctx.get(), b, n) != 1) FalharOpenSSL("EVP_DigestUpdate");
    });
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int tamanho = 0;
    if (EVP_DigestFinal_ex(ctx.get(), digest, &tamanho) != 1) FalharOpenSSL("EVP_DigestFinal_ex");
    return std::string(reinterpret_cast<const char*>(digest), tamanho);
}

bool TDFeOpenSSL::ValidarHash(std::istream& AStream, TSSLDgst Digest, const std::string& Hash, bool Assinado) {
    GarantirBiblioteca();
    if (!Assinado) return Hash.find(CalcHash(AStream, Digest, false)) != std::string::npos;
    if (!FCert) CarregarCertificado();
    EVP_PKEY* publica = X509_get0_pubkey(FCert.get());
    if (!publica) FalharOpenSSL("X509_get0_pubkey");
    return AssinaturaValida(AStream, Digest, Hash, publica);
}

bool TDFeOpenSSL::ValidarAssinaturaComCertificado(const std::string& Dados, TSSLDgst Digest,
                                                  const std::string& Assinatura, const std::string& CertificadoBase64) {
    GarantirBiblioteca();
    if (!FCertVerificacao || CertificadoBase64 != FCertVerificacaoBase64) {
        FCertVerificacao = CertificadoDoBase64(CertificadoBase64);
        FCertVerificacaoBase64 = FCertVerificacao ? CertificadoBase64 : std::string();
    }
    if (!FCertVerificacao) return false;
    EVP_PKEY* publica = X509_get0_pubkey(FCertVerificacao.get());
    if (!publica) return false;
    std::istringstream stream(Dados);
    return AssinaturaValida(stream, Digest, Assinatura, publica);
}

std::string TDFeOpenSSL::CalcHMAC(const std::string& Dados, const std::string& Chave, TSSLDgst Digest) {
    GarantirBiblioteca();
    const EVP_MD* md = BuscarDigest(Digest);
    if (Chave.size() > INT_MAX) throw VIVOvOVaRuruvizir("Chave do HMAC grande demais");
    unsigned char saida[EVP_MAX_MD_SIZE];
    unsigned int tamanho = 0;
    // An empty key is a valid HMAC key; OpenSSL wants a non-null pointer for it.
    static const unsigned char vazia = 0;
    const auto* chave = Chave.empty() ? &vazia : reinterpret_cast<const unsigned char*>(Chave.data());
    if (!HMAC(md, chave, static_cast<int>(Chave.size()), reinterpret_cast<const unsigned char*>(Dados.data()),
              Dados.size(), saida, &tamanho))
        FalharOpenSSL("HMAC");
    return std::string(reinterpret_cast<const char*>(saida), tamanho);
}
