#pragma once

#include <string>

#include "ServicosTeste.h"

// A services table for the NF-e component's tests (ServicosTeste.h): every NF-e key of the sections NFe_SP_H,
// NFe_MG_H, NFe_SVC-AN_H, NFe_SVC-RS_H, NFe_AN_H, NFCe_SP_H and NFCe_AM_H has its own address, at 4.00 and 3.10
// (the events at 1.00, the taxpayer registry at 2.00, the distribution at 1.01), with the NFC-e keys URL-QRCode
// and URL-ConsultaNFCe without version and at 2.00.
using TOpcoesServicosNFe = TOpcoesServicosTeste;

std::string UrlServicoNFeTeste(const std::string& UrlBase, const std::string& Secao, const std::string& Servico);
std::string TextoServicosNFeTeste(const std::string& UrlBase, const TOpcoesServicosNFe& Opcoes = {});
// Writes the table as "ServicosNFe.ini" into Pasta and returns the file's full name.
std::string GravarServicosNFeTeste(const std::string& Pasta, const std::string& UrlBase,
                                   const TOpcoesServicosNFe& Opcoes = {});
