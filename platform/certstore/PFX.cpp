#include "platform/certstore/PFX.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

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
    const int derivacao = OBJ_obj2nid(pbe2->keyfunc->algorithm);
    if (derivacao == NID_id_scrypt) return {.OutraDerivacao = true};
    if (derivacao != NID_id_pbkdf2) return {};  // none the library knows: it refuses it without deriving
    const TPonteiroC<PBKDF2PARAM, PBKDF2PARAM_free> kdf(
        static_cast<PBKDF2PARAM*>(ASN1_TYPE_unpack_sequence(ASN1_ITEM_rptr(PBKDF2PARAM), pbe2->keyfunc->parameter)));
    return {kdf ? Rodadas(kdf->iter) : 0};
}

int64_t RodadasMAC(const PKCS12& P12) {
    const ASN1_INTEGER* iteracoes = nullptr;
    PKCS12_get0_mac(nullptr, nullptr, nullptr, &iteracoes, &P12);
    return Rodadas(iteracoes);
}

// The encryption of an encrypted part; null for another part.
const X509_ALGOR* AlgoritmoDaParte(const PKCS7* Parte) {
    if (!PKCS7_type_is_encrypted(Parte) || !Parte->d.encrypted || !Parte->d.encrypted->enc_data) return nullptr;
    return Parte->d.encrypted->enc_data->algorithm;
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

// What the parts of the PFX ask for before any password is tried: the password check, the encryption of each
// encrypted part and the keys in the open parts. The keys inside encrypted parts are seen only once a part is
// decrypted; TLeituraPFX counts them then.
TCustoPFX CustoVisivel(const PKCS12& P12, const STACK_OF(PKCS7) * Partes) {
    TCustoPFX total{PKCS12_mac_present(&P12) ? RodadasMAC(P12) : 0};
    for (int i = 0; i < sk_PKCS7_num(Partes); ++i) {
        PKCS7* parte = sk_PKCS7_value(Partes, i);
        if (PKCS7_type_is_data(parte)) {
            const TBolsasPtr bolsas(PKCS12_unpack_p7data(parte));
            if (bolsas) total += CustoDasBolsas(bolsas.get());
        } else if (const X509_ALGOR* algoritmo = AlgoritmoDaParte(parte)) {
            total += Custo(algoritmo);
        }
    }
    return total;
}

// The library context certificate files are read in: the default provider and the legacy one, which holds the
// ciphers that certificate authorities and Windows exports still protect A1 files with (RC2-40 over the
// certificates, in some over the key too). Kept apart from the rest of the program, whose digests and connections
// get the default algorithms only; the keys decrypted here are made keys of the default context. Without the legacy
// provider such files are refused as of a protection not supported. Null (the default context) when not even the
// default provider loads.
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

// One form in which a typed password is given to the library; Nula: no password at all.
struct TFormaSenha {
    std::string Texto;
    bool Nula = false;

    const char* Ponteiro() const { return Nula ? nullptr : Texto.c_str(); }
    int Tamanho() const { return static_cast<int>(Texto.size()); }
};

// The forms a typed password is tried in, in this order. As typed, in UTF-8, from which PKCS#12 derives through
// BMPString. An empty one also as no password at all: PKCS#12 derives otherwise from each (an empty BMPString
// still holds its closing zero), and exporters write either. One with bytes past ASCII also as the tools of the
// OpenSSL 1.0 era wrote it, each byte of its UTF-8 taken as one character: handed over as the UTF-8 of those
// characters, it derives the keys they derived.
std::vector<TFormaSenha> FormasDaSenha(const std::string& Senha) {
    std::vector<TFormaSenha> formas{{Senha}};
    if (Senha.empty()) formas.push_back({"", true});
    if (std::none_of(Senha.begin(), Senha.end(), [](unsigned char c) { return c >= 0x80; })) return formas;
    int tamanho = 0;
    unsigned char* bmp = OPENSSL_asc2uni(Senha.c_str(), static_cast<int>(Senha.size()), nullptr, &tamanho);
    char* antiga = bmp ? OPENSSL_uni2utf8(bmp, tamanho) : nullptr;
    if (antiga) formas.push_back({antiga});
    OPENSSL_clear_free(bmp, static_cast<size_t>(std::max(tamanho, 0)));
    if (antiga) OPENSSL_clear_free(antiga, std::strlen(antiga));
    return formas;
}

// What the bags of one try held, and how it went.
struct TConteudoPFX {
    std::vector<X509Ptr> Certificados;
    EVP_PKEYPtr Chave;                  // the first key
    std::optional<TAberturaPFX> Falha;  // why the first part, bag or key that could not be read was not
    bool Decifrou = false;              // some encrypted part or key decrypted: the password, in that form, is right

    void Falhou(TAberturaPFX Motivo) {
        if (!Falha) Falha = Motivo;
    }
    void GuardarChave(const PKCS8_PRIV_KEY_INFO* P8) {
        Chave.reset(P8 ? EVP_PKCS82PKEY(P8) : nullptr);
        if (!Chave) Falhou(TAberturaPFX::Danificado);
    }
};

struct TTentativaPFX {
    TAberturaPFX Abertura;
    bool Decifrou;
};

// The reading of one PKCS#12 structure in the forms of a password: its MAC checked, its parts and keys decrypted.
// Every key derivation, whatever the form it tries, counts against one budget of MaximoRodadasPFX rounds, and none
// is started that would pass it. Keys are decrypted in ContextoPFX, whose legacy provider holds RC2-40, and made
// keys of the default context, as the rest of the program uses them.
class TLeituraPFX {
public:
    TLeituraPFX(PKCS12& P12, const STACK_OF(PKCS7) & Partes) : p12_(P12), partes_(Partes) {}

    // The first form the MAC accepts; null when none does or the rounds ran out. NaoSuportada tells whether the
    // MAC was refused for an algorithm the library lacks.
    const TFormaSenha* FormaDoMAC(const std::vector<TFormaSenha>& Formas, bool& NaoSuportada) {
        const int64_t rodadas = RodadasMAC(p12_);
        for (const TFormaSenha& forma : Formas) {
            if (!Gastar(rodadas)) break;
            ERR_clear_error();
            if (PKCS12_verify_mac(&p12_, forma.Ponteiro(), forma.Tamanho()) == 1) return &forma;
            NaoSuportada = NaoSuportada || MotivoDaFalha() == TAberturaPFX::ProtecaoNaoSuportada;
        }
        return nullptr;
    }

    // Every part and key read with the password in that form; PFX gets the certificate and key only when Aberto.
    // A part or key that fails does not keep the others from being tried.
    TTentativaPFX Ler(const TFormaSenha& Forma, TPFX& PFX) {
        TConteudoPFX conteudo;
        std::vector<TBolsasPtr> bolsasDasPartes;
        for (int i = 0; i < sk_PKCS7_num(&partes_); ++i) {
            PKCS7* parte = sk_PKCS7_value(&partes_, i);
            ERR_clear_error();
            if (PKCS7_type_is_data(parte)) {
                bolsasDasPartes.emplace_back(PKCS12_unpack_p7data(parte));
                if (!bolsasDasPartes.back()) conteudo.Falhou(TAberturaPFX::Danificado);
            } else if (const X509_ALGOR* algoritmo = AlgoritmoDaParte(parte)) {
                if (!Gastar(Custo(algoritmo).Rodadas)) return {TAberturaPFX::Custoso, conteudo.Decifrou};
                bolsasDasPartes.emplace_back(PKCS12_unpack_p7encdata(parte, Forma.Ponteiro(), Forma.Tamanho()));
                if (bolsasDasPartes.back())
                    conteudo.Decifrou = true;
                else
                    conteudo.Falhou(MotivoDaFalha());
            }
        }
        for (const TBolsasPtr& bolsas : bolsasDasPartes)
            if (bolsas)
                if (const auto recusa = LerBolsas(bolsas.get(), Forma, conteudo)) return {*recusa, conteudo.Decifrou};
        return {Concluir(conteudo, PFX), conteudo.Decifrou};
    }

private:
    bool Gastar(int64_t Rodadas) {
        if (Rodadas > restantes_) return false;
        restantes_ -= Rodadas;
        return true;
    }

    // The certificates and the first key among the bags, nested bags included. Returns what refuses the whole
    // file before a key derivation (Custoso, OutraDerivacao); a bag that cannot be read is noted in Conteudo.
    std::optional<TAberturaPFX> LerBolsas(const TBolsas* Bolsas, const TFormaSenha& Forma, TConteudoPFX& Conteudo) {
        for (int i = 0; i < sk_PKCS12_SAFEBAG_num(Bolsas); ++i) {
            const PKCS12_SAFEBAG* bolsa = sk_PKCS12_SAFEBAG_value(Bolsas, i);
            ERR_clear_error();
            switch (PKCS12_SAFEBAG_get_nid(bolsa)) {
                case NID_keyBag:
                    if (!Conteudo.Chave) Conteudo.GuardarChave(PKCS12_SAFEBAG_get0_p8inf(bolsa));
                    break;
                case NID_pkcs8ShroudedKeyBag: {
                    if (Conteudo.Chave) break;
                    const X509_ALGOR* algoritmo = nullptr;
                    X509_SIG_get0(PKCS12_SAFEBAG_get0_pkcs8(bolsa), &algoritmo, nullptr);
                    const TCustoPFX custo = Custo(algoritmo);
                    if (custo.OutraDerivacao) return TAberturaPFX::OutraDerivacao;
                    if (!Gastar(custo.Rodadas)) return TAberturaPFX::Custoso;
                    const TPonteiroC<PKCS8_PRIV_KEY_INFO, PKCS8_PRIV_KEY_INFO_free> p8(
                        PKCS12_decrypt_skey_ex(bolsa, Forma.Ponteiro(), Forma.Tamanho(), ContextoPFX(), nullptr));
                    if (!p8) {
                        Conteudo.Falhou(MotivoDaFalha());
                        break;
                    }
                    Conteudo.Decifrou = true;
                    Conteudo.GuardarChave(p8.get());
                    break;
                }
                case NID_certBag:
                    if (PKCS12_SAFEBAG_get_bag_nid(bolsa) != NID_x509Certificate) break;
                    if (X509* certificado = PKCS12_SAFEBAG_get1_cert(bolsa))
                        Conteudo.Certificados.emplace_back(certificado);
                    else
                        Conteudo.Falhou(TAberturaPFX::Danificado);
                    break;
                case NID_safeContentsBag:
                    if (const auto recusa = LerBolsas(PKCS12_SAFEBAG_get0_safes(bolsa), Forma, Conteudo)) return recusa;
                    break;
                default:
                    break;
            }
        }
        return std::nullopt;
    }

    // The end certificate is the one whose public key is that of the private key: a key that matches none is
    // never given out with a certificate.
    static TAberturaPFX Concluir(TConteudoPFX& Conteudo, TPFX& PFX) {
        if (Conteudo.Falha) return *Conteudo.Falha;
        if (!Conteudo.Chave) return TAberturaPFX::SemChave;
        for (X509Ptr& certificado : Conteudo.Certificados)
            if (X509_check_private_key(certificado.get(), Conteudo.Chave.get()) == 1) {
                PFX.Certificado = std::move(certificado);
                PFX.ChavePrivada = std::move(Conteudo.Chave);
                return TAberturaPFX::Aberto;
            }
        return TAberturaPFX::SemCertificado;
    }

    PKCS12& p12_;
    const STACK_OF(PKCS7) & partes_;
    int64_t restantes_ = MaximoRodadasPFX;
};

// Opens the structure with the password, in the forms it may have been written with.
TAberturaPFX AbrirPKCS12(PKCS12& P12, const std::string& Senha, TPFX& PFX) {
    const TPartesPtr partes(PKCS12_unpack_authsafes(&P12));
    if (!partes) return TAberturaPFX::Danificado;
    const TCustoPFX custo = CustoVisivel(P12, partes.get());
    if (custo.OutraDerivacao) return TAberturaPFX::OutraDerivacao;
    if (custo.Rodadas > MaximoRodadasPFX) return TAberturaPFX::Custoso;
    TLeituraPFX leitura(P12, *partes);
    const std::vector<TFormaSenha> formas = FormasDaSenha(Senha);
    if (!PKCS12_mac_present(&P12)) {
        // Only the decryption tells a wrong password: the forms are tried until one opens the file, and the first
        // one's failure is told otherwise.
        std::optional<TAberturaPFX> primeira;
        for (const TFormaSenha& forma : formas) {
            const TAberturaPFX abertura = leitura.Ler(forma, PFX).Abertura;
            if (abertura == TAberturaPFX::Aberto) return abertura;
            if (!primeira) primeira = abertura;
        }
        return *primeira;
    }
    bool naoSuportada = false;
    if (const TFormaSenha* forma = leitura.FormaDoMAC(formas, naoSuportada)) return leitura.Ler(*forma, PFX).Abertura;
    if (naoSuportada) return TAberturaPFX::ProtecaoNaoSuportada;
    // No form passes the MAC: a wrong password, or bytes changed after the MAC was made. A part or key that still
    // decrypts shows the password right, so the file is damaged; nothing of it is opened.
    for (const TFormaSenha& forma : formas) {
        TPFX descartado;
        if (leitura.Ler(forma, descartado).Decifrou) return TAberturaPFX::Danificado;
    }
    return TAberturaPFX::SenhaErrada;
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
    // The library takes passwords as C strings: one with a zero byte cannot be passed on, and none opens a PFX.
    const std::string senha(Senha);
    if (senha.find('\0') != std::string::npos || senha.size() > INT_MAX / 2) return TAberturaPFX::SenhaErrada;
    const TAberturaPFX abertura = AbrirPKCS12(*p12, senha, PFX);
    ERR_clear_error();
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
