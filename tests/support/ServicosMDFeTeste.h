#pragma once

#include <string>

#include "ServicosTeste.h"

// A services table for the MDF-e component's tests (ServicosTeste.h): MDFe_SP_H and MDFe_MG_H send every lookup
// to MDFe_SVRS_H, whose keys have their own addresses: each MDF-e service at versions 3.00 and 1.00 (the
// synchronous reception at 3.00 only, the distribution at 1.00 only), URL-QRCode and URL-ConsultaMDFe.
using TOpcoesServicosMDFe = TOpcoesServicosTeste;

std::string UrlServicoMDFeTeste(const std::string& UrlBase, const std::string& Secao, const std::string& Servico);
std::string TextoServicosMDFeTeste(const std::string& UrlBase, const TOpcoesServicosMDFe& Opcoes = {});
// Writes the table as "ServicosMDFe.ini" into Pasta and returns the file's full name.
std::string GravarServicosMDFeTeste(const std::string& Pasta, const std::string& UrlBase,
                                    const TOpcoesServicosMDFe& Opcoes = {});
