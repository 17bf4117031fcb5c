#pragma once

#include <string>

#include "fiscal/dfe/ConsultaCadastroDFe.h"
#include "fiscal/nfe/ROZuNFeWebServices.h"

namespace nfe {

// Asks a state's taxpayer registry about one state registration, CNPJ or CPF, at the address of UF (the
// configured state when empty, which UF then holds; never a contingency authorizer). In layout 4.00 the body
// element is consultaCadastro holding a plain nfeDadosMsg around ConsCad, except in Mato Grosso, whose body
// element nfeDadosMsg holds ConsCad directly, as before 4.00; the body element is nfeDadosMsg again after the
// call. Executar is true for cStat 111 (one record) and 112 (several), false with Msg := xMotivo otherwise.
// Files are named by the clock: "<yyyymmddhhnnss>-ped-cad.xml" and "-cad.xml".
class TNFeConsultaCadastro : public TConsultaCadastroDFe<TNFeWebService> {
public:
    explicit TNFeConsultaCadastro(TROZuNFe& AOwner);

    std::string ClassName() const override { return "TNFeConsultaCadastro"; }
    // Empties the reply and makes RetConsCad anew; UF, IE, CNPJ and CPF stay.
    void Clear() override;

protected:
    void PrepararServico() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirDadosMsg() override;
    std::string MontarCUFSoap() override;
    void EncerrarServico() override;
    std::string MetodoIntegrador() const override { return "CadConsultaCadastro2Soap12"; }

private:
    // Layout 4.00 outside Mato Grosso.
    bool MensagemEnvolvida() const;

    std::string FBodyElementAnterior;
};

}  // namespace nfe
