#include "fiscal/dfe/ROZuDFeOpenSSLStore.h"

#include <climits>
#include <mutex>

#include <openssl/err.h>
#include <openssl/pkcs12.h>

#include "fiscal/dfe/ROZuDFeSSL.h"
#include "fiscal/xml/ROZuException.h"
#include "platform/certstore/PastaCertificados.h"
#include "platform/rtl/OpenSSL.h"

namespace {

std::mutex& TravaSeletor() {
    static std::mutex trava;
    return trava;
}

TSeletorCertificado& SeletorAtual() {
    static TSeletorCertificado seletor;
    return seletor;
}

}  // namespace

void DefinirSeletorCertificado(TSeletorCertificado Seletor) {
    std::lock_guard<std::mutex> trava(TravaSeletor());
    SeletorAtual() = std::move(Seletor);
}

void TDFeOpenSSLStore::CarregarCertificadoDeNumeroSerie() {
    TPastaCertificados pasta(FpDFeSSL.PastaCertificados);
    const std::string arquivo = pasta.LocalizarPorNumeroSerie(FpDFeSSL.NumeroSerie());
    if (arquivo.empty())
        throw VIVOvOVaRuruvizir("Certificado Série: \"" + FpDFeSSL.NumeroSerie() + "\", não encontrado!");
    CarregarPFX(LerArquivoBinario(arquivo), pasta.Senha(arquivo));
}

void TDFeOpenSSLStore::DescarregarCertificado() {
    FPFXData.clear();
    TDFeOpenSSL::DescarregarCertificado();
}

std::string TDFeOpenSSLStore::GetCertPFXData() {
    if (!FpDFeSSL.DadosPFX().empty()) return FpDFeSSL.DadosPFX();
    if (!FPFXData.empty()) return FPFXData;
    CarregarCertificadoSeNecessario();
    if (!FPrivKey) throw VIVOvOVaRuruvizirNoPrivateKey("Certificado não permite Exportar Chave Privada.");
    const std::string senha = FpDFeSSL.Senha();
    PKCS12Ptr p12(PKCS12_create(senha.c_str(), nullptr, FPrivKey.get(), FCert.get(), nullptr, 0, 0, 0, 0, 0));
    if (!p12) {
        ERR_clear_error();
        throw VIVOvOVaRuruvizir("Falha ao exportar o certificado em PFX");
    }
    unsigned char* bytes = nullptr;
    const int tamanho = i2d_PKCS12(p12.get(), &bytes);
    if (tamanho <= 0) {
        ERR_clear_error();
        throw VIVOvOVaRuruvizir("Falha ao exportar o certificado em PFX");
    }
    FPFXData.assign(reinterpret_cast<const char*>(bytes), static_cast<size_t>(tamanho));
    OPENSSL_free(bytes);
    return FPFXData;
}

void TDFeOpenSSLStore::LerCertificadosStore() {
    FpListaCertificados.Clear();
    TPastaCertificados pasta(FpDFeSSL.PastaCertificados);
    for (const std::string& arquivo : pasta.ArquivosPFX()) {
        TPFX pfx;
        try {
            if (!LerPFX(LerArquivoBinario(arquivo), pasta.Senha(arquivo), pfx)) continue;
        } catch (const EROZuException&) {
            continue;  // one unreadable file does not hide the rest of the store
        }
        LerDadosCertificadoOpenSSL(*pfx.Certificado, FpListaCertificados.New());
    }
}

std::string TDFeOpenSSLStore::SelecionarCertificado() {
    DescarregarCertificado();
    LerCertificadosStore();
    TSeletorCertificado seletor;
    {
        std::lock_guard<std::mutex> trava(TravaSeletor());
        seletor = SeletorAtual();
    }
    if (!seletor) throw VIVOvOVaRuruvizir("Nenhuma janela de escolha de certificado foi registrada");
    const std::string serie = seletor(FpListaCertificados);
    DescarregarCertificado();
    if (!serie.empty()) {
        FpDFeSSL.SetNumeroSerie(serie);
        CarregarCertificado();
    }
    return serie;
}
