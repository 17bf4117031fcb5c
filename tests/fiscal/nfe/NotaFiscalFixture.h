#pragma once

// Test support for the invoices of the NF-e component: a component that signs for real with the test A1
// certificate (a1.pfx, CNPJ 12345678000195), validates against the official NF-e package, finds the NFC-e
// addresses in a services table of its own (NFCe_SP_H) and keeps its files under a fresh folder of the running
// test; invoices filled by PreencherNFe and issued by that company.

#include <string>

#include "fiscal/nfe/ROZuNFe.h"

namespace nfe_teste {

inline constexpr const char* CNPJCertificado = "12345678000195";
inline constexpr const char* UrlQRCodeSP = "https://nfce.teste.sp/qrcode";
inline constexpr const char* UrlQRCodeSP2 = "https://nfce.teste.sp/qrcode2";
inline constexpr const char* UrlConsultaSP = "https://nfce.teste.sp/consulta";
inline constexpr const char* UrlConsultaSP2 = "https://nfce.teste.sp/consulta2";
inline constexpr const char* UrlBaseServicosNFe = "https://nfe.teste.invalid";
inline constexpr const char* CSCTeste = "0123456789ABCDEF0123456789ABCDEF0123";

// The test services table (ServicosNFeTeste.h, at UrlBaseServicosNFe) whose NFCe_SP_H holds URL-QRCode and
// URL-ConsultaNFCe plain (UrlQRCodeSP, UrlConsultaSP) and at version 2.00 (UrlQRCodeSP2, UrlConsultaSP2); QRCode
// replaces the plain QR-code address when not empty.
std::string TextoServicosNFCe(const std::string& QRCode = "");

class ComponenteNFeTeste {
public:
    // Homologation in São Paulo, layout 4.00, accents kept, whole-hour offsets; XML saved under Pasta + "/docs"
    // and NF-e files under Pasta + "/nfe", both emptied first; schemas from the official package; the services
    // table written into Pasta; IdCSC "000001" and CSCTeste.
    explicit ComponenteNFeTeste(nfe::TpcnModeloDF Modelo = nfe::moNFe);

    nfe::TROZuNFe Componente;
    const std::string Pasta;

    nfe::TConfiguracoesNFe& Config() { return Componente.Configuracoes(); }
    // A new item filled by PreencherNFe for the configured model with one item and its payment, issued by the
    // certificate's company, number nNF; an NFC-e has no recipient and prints as NFC-e.
    nfe::NotaFiscal& NovaNota(int nNF = 123);
};

}  // namespace nfe_teste
