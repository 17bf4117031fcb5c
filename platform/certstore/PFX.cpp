#include "platform/certstore/PFX.h"

#include <array>
#include <climits>
#include <cstdint>
#include <deque>
#include <mutex>

#include <openssl/err.h>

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

}  // namespace

bool LerPFX(std::string_view Dados, std::string_view Senha, TPFX& PFX) {
    PFX = TPFX{};
    if (Dados.empty() || Dados.size() > INT_MAX) return false;
    TMarcaPFX marca{};
    const bool marcado = MarcaPFX(Dados, Senha, marca);
    ERR_clear_error();
    if (marcado && PFXAbertos().Buscar(marca, PFX)) return true;
    BIOPtr canal(BIO_new_mem_buf(Dados.data(), static_cast<int>(Dados.size())));
    if (!canal) return false;
    PKCS12Ptr p12(d2i_PKCS12_bio(canal.get(), nullptr));
    // PKCS12_parse takes a C string: a password with a zero byte cannot be passed on, and none opens a PFX.
    const std::string senha(Senha);
    bool ok = false;
    if (p12 && senha.find('\0') == std::string::npos) {
        EVP_PKEY* chave = nullptr;
        X509* certificado = nullptr;
        STACK_OF(X509)* cadeia = nullptr;
        if (PKCS12_parse(p12.get(), senha.c_str(), &chave, &certificado, &cadeia) == 1) {
            PilhaX509Ptr cadeiaDona(cadeia);
            PFX.Certificado.reset(certificado);
            PFX.ChavePrivada.reset(chave);
            ok = PFX.Certificado != nullptr;
        }
    }
    ERR_clear_error();
    if (!ok) PFX = TPFX{};
    if (ok && marcado) PFXAbertos().Guardar(marca, PFX);
    return ok;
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
