#pragma once

#include <functional>
#include <string>

#include "fiscal/dfe/ROZuDFeOpenSSL.h"

// The OpenSSL back-end with the certificate store folder (the facade's PastaCertificados): settings that name
// the Windows store back-end get this one. Besides PFX files and bytes it loads a certificate of the store by
// serial number, lists the store and lets the user pick a certificate through the registered chooser. The PFX
// bytes it gives out (CertPFXData) are the loaded key and certificate exported under the facade's Senha.
class TDFeOpenSSLStore : public TDFeOpenSSL {
public:
    using TDFeOpenSSL::TDFeOpenSSL;

    std::string ClassName() const override { return "TDFeOpenSSLStore"; }
    std::string GetCertPFXData() override;
    void DescarregarCertificado() override;
    // Fills ListaCertificados with every certificate of the store that opens with its stored password, in the
    // store's order (by file name).
    void LerCertificadosStore() override;
    // Unloads, lists the store and asks the chooser; with a serial number back, sets the facade's NumeroSerie
    // and loads it. An empty text when the user cancelled.
    std::string SelecionarCertificado() override;

protected:
    // "Certificado Série: \"<serial>\", não encontrado!" when the store has no such certificate.
    void CarregarCertificadoDeNumeroSerie() override;

private:
    std::string FPFXData;  // cached export, emptied on unload
};

// The certificate choice the windows offer: shown the store's certificates, gives the serial number of the one
// picked, or an empty text when the user cancels. One chooser per process, registered by the program at start;
// without one, SelecionarCertificado raises. An empty function removes it.
using TSeletorCertificado = std::function<std::string(const TListaCertificados& Certificados)>;
void DefinirSeletorCertificado(TSeletorCertificado Seletor);
