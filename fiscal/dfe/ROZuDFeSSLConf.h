#pragma once

#include <string>
#include <vector>

#include "fiscal/xml/ROZuDFeSSLTipos.h"

// The settings of the signing and send facade, held in one place. The facade is one of these (its base) and its
// back-ends read them from it; a component's configuration reads and writes the settings of its component's
// facade, and a configuration without a component holds its own. The setters of the back-end kinds and of the
// password are virtual: here they only store, the facade also swaps its back-end (or refuses the kind) and
// unloads its certificate. The password is never held in the clear: it is kept scrambled with a random key
// drawn for each new value.
class TDFeSSLConf {
public:
    TDFeSSLConf() = default;
    virtual ~TDFeSSLConf() = default;

    TSSLCryptLib SSLCryptLib() const { return FSSLCryptLib; }
    virtual void SetSSLCryptLib(TSSLCryptLib Valor) { FSSLCryptLib = Valor; }
    TSSLHttpLib SSLHttpLib() const { return FSSLHttpLib; }
    virtual void SetSSLHttpLib(TSSLHttpLib Valor) { FSSLHttpLib = Valor; }
    TSSLXmlSignLib SSLXmlSignLib() const { return FSSLXmlSignLib; }
    virtual void SetSSLXmlSignLib(TSSLXmlSignLib Valor) { FSSLXmlSignLib = Valor; }

    TSSLType SSLType = LT_all;
    TSSLDgst SSLDgst = dgstSHA1;
    TSSLStoreLocation StoreLocation = slCurrentUser;
    std::string StoreName = "My";
    // Folder of the certificate store (PFX files with their encrypted passwords); empty: "certificados" in the
    // installation folder.
    std::string PastaCertificados;
    std::string ProxyHost, ProxyPort, ProxyUser, ProxyPass;
    // Authorities trusted for the servers' certificates beside the system's: PEM files or hashed folders (the
    // tax authorities chain to a root the system store lacks). The server is always verified.
    std::vector<std::string> ArquivosCA;
    int TimeOut = 5000;  // milliseconds: the transports' time-out (THttpCurl::TimeOutMs), also the watchdog's limit
    // Each send runs on a worker thread that is cut TimeOut milliseconds after the call.
    bool TimeOutPorThread = false;
    std::string NameSpaceURI;
    bool UseCertificateHTTP = true;

    // The PFX password, or the PIN of an A3 certificate. Setting the value held changes nothing.
    std::string Senha() const;
    virtual void SetSenha(const std::string& Valor);

protected:
    // Copies only between the settings themselves (the facade's Clear), never a facade into a settings object.
    TDFeSSLConf(const TDFeSSLConf&) = default;
    TDFeSSLConf& operator=(const TDFeSSLConf&) = default;

    TSSLCryptLib FSSLCryptLib = cryNone;
    TSSLHttpLib FSSLHttpLib = httpNone;
    TSSLXmlSignLib FSSLXmlSignLib = xsNone;

private:
    std::string FSenha;  // scrambled with FK
    std::string FK;
};
