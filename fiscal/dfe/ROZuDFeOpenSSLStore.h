#pragma once

#include <functional>
#include <memory>
#include <string>

#include "fiscal/dfe/ROZuDFeOpenSSL.h"

class TCertificadoToken;

// The OpenSSL back-end with the certificate store: the store folder (the facade's PastaCertificados) for A1
// certificates, and the tokens and smart cards of the PKCS#11 module in use for A3 ones. Both the OpenSSL and the
// Windows store kinds get this one. Besides PFX files and bytes it loads a certificate by serial number (the
// folder first, then the tokens), lists both and lets the user pick a certificate through the registered chooser.
//
// An A3 key stays on its token: signing and the TLS client key run there. The facade's Senha is the card's PIN,
// given once per load; the serial numbers of the cards that took a PIN form one list shared by the process, so
// that two components loading one card give it once. A PIN the card refuses empties Senha, is told to the
// TAvisoPINRecusado listeners, and is never offered to that card again by this process, also when it is set once
// more (a card locks after a few wrong PINs). The PFX bytes it gives out
// (CertPFXData) are the loaded A1 key and certificate exported under the facade's Senha; an A3 key is never exported.
class TDFeOpenSSLStore : public TDFeOpenSSL {
public:
    explicit TDFeOpenSSLStore(TDFeSSL& ADFeSSL);
    ~TDFeOpenSSLStore() override;

    std::string ClassName() const override { return "TDFeOpenSSLStore"; }
    std::string GetCertPFXData() override;
    std::string CalcHash(std::istream& AStream, TSSLDgst Digest, bool Assina) override;
    void DescarregarCertificado() override;
    // Fills ListaCertificados with every certificate of the store folder that opens with its stored password, in
    // the folder's order (by file name), then those of the tokens present (Tipo tpcA3).
    void LerCertificadosStore() override;
    // Unloads, lists the store and asks the chooser; with a serial number back, sets the facade's NumeroSerie
    // and loads it. An empty text when the user cancelled.
    std::string SelecionarCertificado() override;

protected:
    // "Certificado Série: \"<serial>\", não encontrado!" when neither the folder nor a token has it.
    void CarregarCertificadoDeNumeroSerie() override;
    // An A3 certificate: gives the PIN and reaches the key on the token.
    void AposCarregarCertificado() override;

private:
    void EntrarNoToken();

    std::string FPFXData;  // cached export, emptied on unload
    std::unique_ptr<TCertificadoToken> FToken;
    bool FDeuPIN = false;  // this object put the card's serial number in the shared list
};

// The certificate choice the windows offer: shown the store's certificates, gives the serial number of the one
// picked, or an empty text when the user cancels. One chooser per process, registered by the program at start;
// without one, SelecionarCertificado raises. An empty function removes it.
using TSeletorCertificado = std::function<std::string(const TListaCertificados& Certificados)>;
void DefinirSeletorCertificado(TSeletorCertificado Seletor);

// While it lives, told of each PIN a card refused (a wrong PIN, or a blocked card) on the thread that loaded the
// certificate, after the facade's Senha was emptied: the program empties the copies of the PIN it keeps, so that
// no later start offers it to the card again. Not called after its end; a listener must not load certificates.
class TAvisoPINRecusado {
public:
    explicit TAvisoPINRecusado(std::function<void(const std::string& PIN)> Aviso);
    ~TAvisoPINRecusado();
    TAvisoPINRecusado(const TAvisoPINRecusado&) = delete;
    TAvisoPINRecusado& operator=(const TAvisoPINRecusado&) = delete;

private:
    friend void AvisarPINRecusado(const std::string& PIN);
    std::function<void(const std::string& PIN)> aviso_;
};
