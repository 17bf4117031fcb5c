#pragma once

// The administration of the taxpayer's NFC-e security codes (admCscNFCe): list them, ask for a new one, or revoke
// one (indOP), for the CNPJ root RaizCNPJ, at the configured state and environment. Executar is true for cStat
// 150 to 153, false with Msg := xMotivo otherwise. The codes are secrets: the request and reply files
// ("<yyyymmddhhnnss>-ped-csc.xml", "-csc.xml" and their "-soap" forms) are written with every codigoCsc value
// masked, and the log never shows one; retAdmCSCNFCe alone carries them to the caller.

#include <memory>
#include <string>

#include "fiscal/nfe/ROZuNFeWebServices.h"

namespace nfe {

class TRetAdmCSCNFCe;

class TAdministrarCSCNFCe : public TNFeWebService {
public:
    explicit TAdministrarCSCNFCe(TROZuNFe& AOwner);
    ~TAdministrarCSCNFCe() override;

    std::string ClassName() const override { return "TAdministrarCSCNFCe"; }
    // Empties the reply; the request fields stay.
    void Clear() override;

    std::string RaizCNPJ;  // the first eight digits of the taxpayer's CNPJ
    TpcnIndOperacao indOP = ioConsultaCSC;
    int idCsc = 0;          // the code to revoke
    std::string codigoCsc;  // the code to revoke; secret

    const TRetAdmCSCNFCe& retAdmCSCNFCe() const { return *FretAdmCSCNFCe; }

protected:
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    void GravarRequisicao() override;
    bool TratarResposta() override;
    void GravarResposta() override;
    std::string MontarTextoLog() override;
    std::string MontarTextoErro(const std::exception& E) override;

private:
    std::unique_ptr<TRetAdmCSCNFCe> FretAdmCSCNFCe;
};

// Text with the content of every codigoCsc element, written as markup or as escaped text, replaced by asterisks.
std::string OcultarCodigosCsc(const std::string& Texto);

}  // namespace nfe
