/*
 * Builds the address in its own copy of Base; an unsigned one returns before SSL is touched.
 */
#include "fiscal/dfe/URLQRCode.h"

#include "fiscal/dfe/ROZuDFeSSL.h"

std::string MontarURLQRCode(std::string Base, const std::string& Consulta, TDFeSSL& SSL, bool Assinar,
                            const std::string& Chave) {
    // An empty Base gets its "?" here, so back() never runs on an empty string.
    if (Base.find('?') == std::string::npos)
        Base += '?';
    else if (Base.back() != '?' && Base.back() != '&')
        Base += '&';
    Base += Consulta;
    if (!Assinar) return Base;
    SSL.CarregarCertificadoSeNecessario();
    // The signature covers Chave alone, not the address.
    return Base + "&sign=" + SSL.CalcHash(Chave, dgstSHA1, outBase64, true);
}
