#include "platform/certstore/PFX.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <deque>
#include <mutex>
#include <utility>

#include <openssl/err.h>
#include <openssl/provider.h>

#include "platform/rtl/Arquivos.h"
#include "platform/rtl/Excecoes.h"
#include "platform/rtl/TextUtil.h"

namespace {

// Opening a PFX derives its keys through thousands of digest rounds, each of which takes the library's
// process-wide locks: a facade made per thread or per request paid that again, and all the more when threads
// started together. What a password opened is kept, known by a digest of the password and the bytes (the
// password itself is not kept), and handed out again as further references to the same certificate and key.
using TMarcaPFX = std::array<unsigned char, 32>;

bool MarcaPFX(std::string_view Dados, std::string_view Senha, TMarcaPFX& Marca) {
    const uint64_t tamanhoSenha = Senha.size();
    EVP_MD_CTXPtr contexto(EVP_MD_CTX_new());
    unsigned int tamanho = 0;
    return contexto && EVP_DigestInit_ex(contexto.get(), EVP_sha256(), nullptr) == 1 &&
           EVP_DigestUpdate(contexto.get(), &tamanhoSenha, sizeof tamanhoSenha) == 1 &&
           EVP_DigestUpdate(contexto.get(), Senha.data(), Senha.size()) == 1 &&
           EVP_DigestUpdate(contexto.get(), Dados.data(), Dados.size()) == 1 &&
           EVP_DigestFinal_ex(contexto.get(), Marca.data(), &tamanho) == 1 && tamanho == Marca.size();
}

class TPFXAbertos {
public:
    bool Buscar(const TMarcaPFX& Marca, TPFX& PFX) {
        const std::lock_guard guarda(trava_);
        for (const TAberto& a : abertos_)
            if (a.Marca == Marca) {
                PFX = Referencias(a.PFX);
                return true;
            }
        return false;
    }

    void Guardar(const TMarcaPFX& Marca, const TPFX& PFX) {
        const std::lock_guard guarda(trava_);
        if (abertos_.size() == Limite) abertos_.pop_front();
        abertos_.push_back({Marca, Referencias(PFX)});
    }

private:
    static constexpr size_t Limite = 8;
    struct TAberto {
        TMarcaPFX Marca;
        TPFX PFX;
    };

    static TPFX Referencias(const TPFX& PFX) {
        TPFX r;
        if (PFX.Certificado && X509_up_ref(PFX.Certificado.get()) == 1) r.Certificado.reset(PFX.Certificado.get());
        if (PFX.ChavePrivada && EVP_PKEY_up_ref(PFX.ChavePrivada.get()) == 1)
            r.ChavePrivada.reset(PFX.ChavePrivada.get());
        return r;
    }

    std::mutex trava_;
    std::deque<TAberto> abertos_;
};

TPFXAbertos& PFXAbertos() {
    static TPFXAbertos abertos;
    return abertos;
}

// What deriving the keys of a PFX asks for: the rounds of the PKCS#12 and PKCS#5 v1 schemes (PBEPARAM) and of
// PBES2 with PBKDF2, added up, and whether some part asks for another key derivation (scrypt), which no
// authority's A1 uses and whose cost grows with parameters no round count shows.
struct TCustoPFX {
    int64_t Rodadas = 0;
    bool OutraDerivacao = false;

    TCustoPFX& operator+=(const TCustoPFX& Outro) {
        Rodadas += Outro.Rodadas;
        OutraDerivacao = OutraDerivacao || Outro.OutraDerivacao;
        return *this;
    }
    bool Recusado() const { return OutraDerivacao || Rodadas > MaximoRodadasPFX; }
};

// A count past the bound counts as the bound plus one, so that sums cannot overflow.
int64_t Rodadas(const ASN1_INTEGER* Iteracoes) {
    if (!Iteracoes) return 1;  // the default count
    int64_t n = 0;
    if (ASN1_INTEGER_get_int64(&n, Iteracoes) != 1) return MaximoRodadasPFX + 1;
    return std::clamp<int64_t>(n, 1, MaximoRodadasPFX + 1);
}

// What one algorithm asks for. Parameters that cannot be read count nothing: the library refuses them on its own,
// without deriving anything.
TCustoPFX Custo(const X509_ALGOR* Algoritmo) {
    if (!Algoritmo) return {};
    if (OBJ_obj2nid(Algoritmo->algorithm) != NID_pbes2) {
        const TPonteiroC<PBEPARAM, PBEPARAM_free> pbe(
            static_cast<PBEPARAM*>(ASN1_TYPE_unpack_sequence(ASN1_ITEM_rptr(PBEPARAM), Algoritmo->parameter)));
        return {pbe ? Rodadas(pbe->iter) : 0};
    }
    const TPonteiroC<PBE2PARAM, PBE2PARAM_free> pbe2(
        static_cast<PBE2PARAM*>(ASN1_TYPE_unpack_sequence(ASN1_ITEM_rptr(PBE2PARAM), Algoritmo->parameter)));
    if (!pbe2 || !pbe2->keyfunc) return {};
    if (OBJ_obj2nid(pbe2->keyfunc->algorithm) != NID_id_pbkdf2) return {.OutraDerivacao = true};
    const TPonteiroC<PBKDF2PARAM, PBKDF2PARAM_free> kdf(
        static_cast<PBKDF2PARAM*>(ASN1_TYPE_unpack_sequence(ASN1_ITEM_rptr(PBKDF2PARAM), pbe2->keyfunc->parameter)));
    return {kdf ? Rodadas(kdf->iter) : 0};
}

using TBolsas = STACK_OF(PKCS12_SAFEBAG);
void LiberarBolsas(TBolsas* Bolsas) { sk_PKCS12_SAFEBAG_pop_free(Bolsas, PKCS12_SAFEBAG_free); }
using TBolsasPtr = TPonteiroC<TBolsas, LiberarBolsas>;
void LiberarPartes(STACK_OF(PKCS7) * Partes) { sk_PKCS7_pop_free(Partes, PKCS7_free); }
using TPartesPtr = TPonteiroC<STACK_OF(PKCS7), LiberarPartes>;

// What the encrypted private keys among the bags ask for, nested bags included.
TCustoPFX CustoDasBolsas(const TBolsas* Bolsas) {
    TCustoPFX total;
    for (int i = 0; i < sk_PKCS12_SAFEBAG_num(Bolsas); ++i) {
        const PKCS12_SAFEBAG* bolsa = sk_PKCS12_SAFEBAG_value(Bolsas, i);
        switch (PKCS12_SAFEBAG_get_nid(bolsa)) {
            case NID_pkcs8ShroudedKeyBag: {
                const X509_ALGOR* algoritmo = nullptr;
                X509_SIG_get0(PKCS12_SAFEBAG_get0_pkcs8(bolsa), &algoritmo, nullptr);
                total += Custo(algoritmo);
                break;
            }
            case NID_safeContentsBag:
                total += CustoDasBolsas(PKCS12_SAFEBAG_get0_safes(bolsa));
                break;
            default:
                break;
        }
    }
    return total;
}

// What opening the PFX with that password asks for, as far as needed to refuse it. What can be read without the
// password comes first (the password check, the encryption of each encrypted part, the keys in the open parts);
// only when that is acceptable are the encrypted parts decrypted, to see the keys inside them.
TCustoPFX CustoPFX(const PKCS12& P12, const std::string& Senha) {
    const ASN1_INTEGER* iteracoesMAC = nullptr;
    PKCS12_get0_mac(nullptr, nullptr, nullptr, &iteracoesMAC, &P12);
    TCustoPFX total{PKCS12_mac_present(&P12) ? Rodadas(iteracoesMAC) : 0};
    const TPartesPtr partes(PKCS12_unpack_authsafes(&P12));
    if (!partes) return total;  // the library refuses it on its own, without deriving anything
    for (int i = 0; i < sk_PKCS7_num(partes.get()); ++i) {
        PKCS7* parte = sk_PKCS7_value(partes.get(), i);
        if (PKCS7_type_is_data(parte)) {
            const TBolsasPtr bolsas(PKCS12_unpack_p7data(parte));
            if (bolsas) total += CustoDasBolsas(bolsas.get());
        } else if (PKCS7_type_is_encrypted(parte) && parte->d.encrypted && parte->d.encrypted->enc_data) {
            total += Custo(parte->d.encrypted->enc_data->algorithm);
        }
    }
    for (int i = 0; i < sk_PKCS7_num(partes.get()) && !total.Recusado(); ++i) {
        PKCS7* parte = sk_PKCS7_value(partes.get(), i);
        if (!PKCS7_type_is_encrypted(parte)) continue;
        // An empty password may stand for no password at all, as the library's reading takes it.
        TBolsasPtr bolsas(PKCS12_unpack_p7encdata(parte, Senha.c_str(), static_cast<int>(Senha.size())));
        if (!bolsas && Senha.empty()) bolsas.reset(PKCS12_unpack_p7encdata(parte, nullptr, 0));
        if (bolsas) total += CustoDasBolsas(bolsas.get());
    }
    return total;
}

// The library context certificate files are read in: the default provider and the legacy one, which holds the
// ciphers that certificate authorities and Windows exports still protect A1 files with (RC2-40 over the
// certificates). Kept apart from the rest of the program, whose digests and connections get the default algorithms
// only; a key read here signs there all the same. Without the legacy provider such files are refused as of a
// protection not supported. Null (the default context) when not even the default provider loads.
OSSL_LIB_CTX* ContextoPFX() {
    static OSSL_LIB_CTX* const contexto = [] {
        OSSL_LIB_CTX* c = OSSL_LIB_CTX_new();
        if (c && !OSSL_PROVIDER_load(c, "default")) {
            OSSL_LIB_CTX_free(c);
            c = nullptr;
        }
        if (c) OSSL_PROVIDER_load(c, "legacy");
        ERR_clear_error();
        return c;
    }();
    return contexto;
}

// The PKCS#12 structure of the bytes, read into ContextoPFX; null when they are none.
PKCS12Ptr LerPKCS12(std::string_view Dados) {
    PKCS12* p12 = PKCS12_init_ex(NID_pkcs7_data, ContextoPFX(), nullptr);
    const auto* cursor = reinterpret_cast<const unsigned char*>(Dados.data());
    // A structure that fails to decode is freed by the decoder, which nulls p12.
    if (p12 && !d2i_PKCS12(&p12, &cursor, static_cast<long>(Dados.size()))) return nullptr;
    return PKCS12Ptr(p12);
}

// Why the library's reading failed, from its error queue, which is left empty: an algorithm it lacks, else a
// password refused by the MAC or by a decryption (padding or content left unreadable), else a structure it could
// not read.
TAberturaPFX MotivoDaFalha() {
    bool senha = false, naoSuportada = false;
    while (const unsigned long erro = ERR_get_error()) {
        const int biblioteca = ERR_GET_LIB(erro), motivo = ERR_GET_REASON(erro);
        naoSuportada = naoSuportada || motivo == ERR_R_UNSUPPORTED ||
                       (biblioteca == ERR_LIB_EVP &&
                        (motivo == EVP_R_UNKNOWN_PBE_ALGORITHM || motivo == EVP_R_UNSUPPORTED_CIPHER ||
                         motivo == EVP_R_UNSUPPORTED_KEY_DERIVATION_FUNCTION || motivo == EVP_R_UNSUPPORTED_PRF));
        senha = senha || (biblioteca == ERR_LIB_PKCS12 &&
                          (motivo == PKCS12_R_MAC_VERIFY_FAILURE || motivo == PKCS12_R_PKCS12_CIPHERFINAL_ERROR ||
                           motivo == PKCS12_R_DECODE_ERROR));
    }
    return naoSuportada ? TAberturaPFX::ProtecaoNaoSuportada
           : senha      ? TAberturaPFX::SenhaErrada
                        : TAberturaPFX::Danificado;
}

}  // namespace

TAberturaPFX AbrirPFX(std::string_view Dados, std::string_view Senha, TPFX& PFX) {
    PFX = TPFX{};
    if (Dados.empty() || Dados.size() > INT_MAX) return TAberturaPFX::NaoEhPFX;
    TMarcaPFX marca{};
    const bool marcado = MarcaPFX(Dados, Senha, marca);
    ERR_clear_error();
    if (marcado && PFXAbertos().Buscar(marca, PFX)) return TAberturaPFX::Aberto;
    const PKCS12Ptr p12 = LerPKCS12(Dados);
    ERR_clear_error();
    if (!p12) return TAberturaPFX::NaoEhPFX;
    // PKCS12_parse takes a C string: a password with a zero byte cannot be passed on, and none opens a PFX.
    const std::string senha(Senha);
    if (senha.find('\0') != std::string::npos || senha.size() > INT_MAX) return TAberturaPFX::SenhaErrada;
    const TCustoPFX custo = CustoPFX(*p12, senha);
    ERR_clear_error();
    if (custo.OutraDerivacao) return TAberturaPFX::OutraDerivacao;
    if (custo.Rodadas > MaximoRodadasPFX) return TAberturaPFX::Custoso;
    // The library's reading demands a MAC whenever a password is given: a file exported without one gets one made
    // here with that password, so that its parts are decrypted with it (a wrong one still fails there).
    if (!PKCS12_mac_present(p12.get()) && !senha.empty() &&
        PKCS12_set_mac(p12.get(), senha.c_str(), -1, nullptr, 0, 1, nullptr) != 1)
        return MotivoDaFalha();
    EVP_PKEY* chave = nullptr;
    X509* certificado = nullptr;
    STACK_OF(X509)* cadeia = nullptr;
    if (PKCS12_parse(p12.get(), senha.c_str(), &chave, &certificado, &cadeia) != 1) return MotivoDaFalha();
    ERR_clear_error();
    const PilhaX509Ptr cadeiaDona(cadeia);
    PFX.Certificado.reset(certificado);
    PFX.ChavePrivada.reset(chave);
    // The library names a certificate the end one only when it matches the key.
    const TAberturaPFX abertura = !PFX.ChavePrivada  ? TAberturaPFX::SemChave
                                  : !PFX.Certificado ? TAberturaPFX::SemCertificado
                                                     : TAberturaPFX::Aberto;
    if (abertura != TAberturaPFX::Aberto) PFX = TPFX{};
    if (abertura == TAberturaPFX::Aberto && marcado) PFXAbertos().Guardar(marca, PFX);
    return abertura;
}

std::string MensagemPFX(TAberturaPFX Abertura) {
    switch (Abertura) {
        case TAberturaPFX::Aberto:
            return "";
        case TAberturaPFX::NaoEhPFX:
            return "O arquivo escolhido não é um certificado digital A1 (arquivo PFX ou P12).";
        case TAberturaPFX::Custoso:
            return "O arquivo PFX pede mais de " + std::to_string(MaximoRodadasPFX / 1'000'000) +
                   " milhões de rodadas para conferir a senha, muito além dos certificados emitidos pelas "
                   "autoridades certificadoras: não foi aberto.";
        case TAberturaPFX::OutraDerivacao:
            return "O arquivo PFX protege a chave com uma derivação de senha diferente da PBKDF2 (como a scrypt), que "
                   "os certificados emitidos pelas autoridades certificadoras não usam: não foi aberto.";
        case TAberturaPFX::SenhaErrada:
            return "A senha informada não abre o certificado: confira a senha do arquivo PFX.";
        case TAberturaPFX::ProtecaoNaoSuportada:
            return "O arquivo PFX está protegido com um algoritmo que o programa não consegue usar: exporte o "
                   "certificado novamente com outra proteção (como AES-256).";
        case TAberturaPFX::Danificado:
            return "O arquivo PFX está danificado: partes do certificado não puderam ser lidas. Obtenha uma nova cópia "
                   "do arquivo ou exporte o certificado novamente.";
        case TAberturaPFX::SemChave:
            return "O arquivo PFX não contém a chave privada do certificado: exporte o certificado novamente "
                   "incluindo a chave privada.";
        case TAberturaPFX::SemCertificado:
            return "O arquivo PFX contém apenas a chave privada, sem o certificado dela: exporte o certificado "
                   "novamente incluindo o certificado.";
    }
    return "";
}

bool EhPKCS12(std::string_view Dados) {
    if (Dados.empty() || Dados.size() > INT_MAX) return false;
    BIOPtr canal(BIO_new_mem_buf(Dados.data(), static_cast<int>(Dados.size())));
    const bool eh = canal && PKCS12Ptr(d2i_PKCS12_bio(canal.get(), nullptr)) != nullptr;
    ERR_clear_error();
    return eh;
}

std::string NumeroSerieX509(const X509& Certificado) {
    const ASN1_INTEGER* serial = X509_get0_serialNumber(&Certificado);
    if (!serial) return "";
    const auto* bytes = reinterpret_cast<const char*>(ASN1_STRING_get0_data(serial));
    return TextoParaHex(std::string_view(bytes, static_cast<size_t>(ASN1_STRING_length(serial))));
}

std::string TitularX509(const X509& Certificado) {
    const auto nomeComum = [](const X509_NAME* Nome) -> std::string {
        const int posicao = X509_NAME_get_index_by_NID(Nome, NID_commonName, -1);
        const ASN1_STRING* texto = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(Nome, posicao));
        unsigned char* utf8 = nullptr;
        const int tamanho = posicao >= 0 && texto ? ASN1_STRING_to_UTF8(&utf8, texto) : -1;
        if (tamanho < 0) return "?";
        std::string nome(reinterpret_cast<const char*>(utf8), static_cast<size_t>(tamanho));
        OPENSSL_free(utf8);
        return nome;
    };
    return nomeComum(X509_get_subject_name(&Certificado)) + " (emitido por " +
           nomeComum(X509_get_issuer_name(&Certificado)) + ")";
}

std::string LerArquivoPFX(const std::string& Arquivo) {
    TArquivoLimitado arquivo;
    try {
        arquivo = LerArquivoLimitado(Arquivo, TamanhoMaximoArquivoPFX);
    } catch (const EInOutError&) {
        throw EROZuException("Não foi possível ler o arquivo " + Arquivo);
    }
    switch (arquivo.Leitura) {
        case TLeituraLimitada::Lido:
            break;
        case TLeituraLimitada::NaoEhArquivoComum:
            throw EROZuException("\"" + Arquivo + "\" não é um arquivo comum: um certificado PFX é um arquivo.");
        case TLeituraLimitada::GrandeDemais:
            throw EROZuException("O arquivo \"" + Arquivo + "\" é grande demais para um certificado PFX (mais de " +
                                 std::to_string(TamanhoMaximoArquivoPFX / 1024) + " KB).");
    }
    return std::move(arquivo.Bytes);
}
