#pragma once

#include <string>

class TDFeSSL;

// The signing facade (OpenSSL, libxml2) with the test A1 certificate (a1.pfx, the CNPJ 12345678000195) loaded,
// one per test program, for the document stacks' tests that sign at test time.
TDFeSSL& AssinadorTeste();

// The same facade with a second key: the certificate of another company (a1-outra.pfx, the CNPJ 11222333000181),
// from the same test CA, so that xmlsec1 accepts what it signs.
TDFeSSL& AssinadorOutraEmpresa();

// The digVal element the authority puts in the protocol of a signed text: the DigestValue of its signature. Empty
// when the text holds none.
std::string DigValDoAssinado(const std::string& Assinado);

// An authorized file changed after the authorization, as a forger would: inside the document element Documento
// ("CTe", "NFe", "MDFe") the first issuer's name becomes Emitente and InfElemento is signed again by
// AssinadorOutraEmpresa; the protocol and everything else stay as they were. std::logic_error when the text holds
// no such element.
std::string AssinadoDeNovoComOutroEmitente(std::string Texto, const std::string& Documento,
                                           const std::string& InfElemento,
                                           const std::string& Emitente = "FAKE ISSUER LTDA");

// What loading Forjado, made of Autorizado by AssinadoDeNovoComOutroEmitente, is refused with: the authorization
// of the document Chave belongs to another text (AutorizacaoDeOutroTexto with both files' digests).
std::string RecusaDeOutroTexto(const std::string& Autorizado, const std::string& Forjado, const std::string& Chave);
