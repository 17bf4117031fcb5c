#pragma once

#include <string>

#include "fiscal/xml/ROZuDFeSSLTipos.h"

// Which back-end kinds of the signing facade work on this system. The kinds that stand for Windows components
// (CAPICOM, the Windows certificate store, WinINet, WinHTTP, MSXML), the empty ones and XMLSec cannot work here;
// the OpenSSL kinds (certificates A1 and A3, HTTPS) with libxml2 signing do. A settings window refuses the first
// where the clerk chooses them, and reads a stored one as the working kind of its list.

// The message that refuses the kind: what it is, why it cannot work here and which choice works. Empty when the
// kind works.
std::string RecusaBiblioteca(TSSLLib Valor);
std::string RecusaBiblioteca(TSSLCryptLib Valor);
std::string RecusaBiblioteca(TSSLHttpLib Valor);
std::string RecusaBiblioteca(TSSLXmlSignLib Valor);

// The working kinds a fresh installation uses: libOpenSSL, that is cryOpenSSL, httpOpenSSL and xsLibXml2.
inline constexpr TSSLLib BibliotecaPadrao = libOpenSSL;
inline constexpr TSSLCryptLib CryptLibPadrao = cryOpenSSL;
inline constexpr TSSLHttpLib HttpLibPadrao = httpOpenSSL;
inline constexpr TSSLXmlSignLib XmlSignLibPadrao = xsLibXml2;
