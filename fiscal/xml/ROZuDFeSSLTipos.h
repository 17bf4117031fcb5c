#pragma once

// Kinds of the certificate, signing and send facade. Value names and order are fixed: settings store ordinals.
// They live with the foundation because the signature template of the document utilities needs the digest kind.

enum TSSLCryptLib { cryNone, cryOpenSSL, cryCapicom, cryWinCrypt };
enum TSSLHttpLib { httpNone, httpWinINet, httpWinHttp, httpOpenSSL, httpIndy };
enum TSSLXmlSignLib { xsNone, xsXmlSec, xsMsXml, xsMsXmlCapicom, xsLibXml2 };
enum TSSLLib { libNone, libOpenSSL, libCapicom, libCapicomSoapHttp, libWinCrypt, libCustom };
enum TSSLDgst { dgstMD2, dgstMD4, dgstMD5, dgstRMD160, dgstSHA, dgstSHA1, dgstSHA256, dgstSHA512 };
enum TSSLHashOutput { outHexa, outBase64, outBinary };
enum TSSLStoreLocation { slMemory, slLocalMachine, slCurrentUser, slActiveDirectory, slSmartCard };
enum TSSLTipoCertificado { tpcDesconhecido, tpcA1, tpcA3 };
// The TLS protocol choice the HTTP back-ends receive.
enum TSSLType { LT_all, LT_SSLv2, LT_SSLv3, LT_TLSv1, LT_TLSv1_1, LT_TLSv1_2, LT_TLSv1_3, LT_SSHv2 };

#include <string>

// The value names ("libWinCrypt", "LT_TLSv1_2"), as the settings lists show them and messages quote them; a value
// outside its enumeration gives its ordinal as text.
std::string NomeSSLLib(TSSLLib Valor);
std::string NomeSSLCryptLib(TSSLCryptLib Valor);
std::string NomeSSLHttpLib(TSSLHttpLib Valor);
std::string NomeSSLXmlSignLib(TSSLXmlSignLib Valor);
std::string NomeSSLType(TSSLType Valor);
