#pragma once

// The taxpayer-registry query as the CT-e and NF-e components send it. The registry belongs to the NF-e family:
// whichever component asks, the request is ConsCad 2.00 in the NF-e namespace and the reply retConsCad, inside
// one of three result elements. TConsultaCadastroDFe adds to a component's web-service base (TServico) the
// query's fields, the request, the reading of the reply and its log; the component's service supplies the
// address, the service and action, and whether the request goes inside a second, plain nfeDadosMsg.

#include <memory>
#include <string>
#include <vector>

#include "fiscal/dfe/LeituraRetorno.h"
#include "fiscal/dfe/pcnConsCad.h"
#include "fiscal/dfe/pcnRetConsCad.h"
#include "fiscal/xml/pcnAuxiliar.h"
#include "platform/rtl/DateTime.h"

// Every registry answers the one layout of its message, whatever the layout of the component that asks.
inline constexpr const char* VersaoConsCad = "2.00";
// Mato Grosso's registry is the one whose request wrapping differs from the other states'.
inline constexpr const char* UFMatoGrosso = "MT";

// Whether UF (any letter case) is Mato Grosso.
bool UFEhMatoGrosso(const std::string& UF);

template <class TServico>
class TConsultaCadastroDFe : public TServico {
public:
    using TServico::TServico;

    // UF empty: the configured state, which UF holds once the query has run.
    const std::string& UF() const { return FUF; }
    void SetUF(const std::string& Valor) { FUF = Valor; }
    // One identifier at a time: a non-empty value empties the other two; an empty one empties only itself.
    const std::string& IE() const { return FIE; }
    void SetIE(const std::string& Valor) { DefinirIdentificador(FIE, Valor); }
    const std::string& CNPJ() const { return FCNPJ; }
    void SetCNPJ(const std::string& Valor) { DefinirIdentificador(FCNPJ, Valor); }
    const std::string& CPF() const { return FCPF; }
    void SetCPF(const std::string& Valor) { DefinirIdentificador(FCPF, Valor); }

    const std::string& versao() const { return Fversao; }
    const std::string& verAplic() const { return FverAplic; }
    int cStat() const { return FcStat; }
    const std::string& xMotivo() const { return FxMotivo; }
    int cUF() const { return FcUF; }
    TDateTime DhCons() const { return FDhCons; }
    const TRetConsCad& RetConsCad() const { return *FRetConsCad; }

protected:
    // Empties the reply, cUF := CodigoUF, and a new RetConsCad; UF and the identifiers stay.
    void LimparConsulta(int CodigoUF) {
        FverAplic.clear();
        FcStat = 0;
        FxMotivo.clear();
        Fversao.clear();
        FDhCons = 0;
        FcUF = CodigoUF;
        FRetConsCad = std::make_unique<TRetConsCad>();
    }

    // DadosMsg := ConsCad for UF and the identifier; with Envolver inside a plain <nfeDadosMsg>.
    void MontarPedido(bool Envolver) {
        TConsCad pedido;
        this->ConfigurarOpcoesGerador(pedido.Gerador.Opcoes);
        pedido.UF = FUF;
        pedido.IE = FIE;
        pedido.CNPJ = FCNPJ;
        pedido.CPF = FCPF;
        pedido.Versao = VersaoConsCad;
        pedido.GerarXML();
        this->DadosMsg = pedido.Gerador.ArquivoFormatoXML;
        if (Envolver) this->DadosMsg = "<nfeDadosMsg>" + this->DadosMsg + "</nfeDadosMsg>";
    }

    // True for 111 (one record) and 112 (several); Msg := xMotivo.
    bool TratarResposta() override {
        this->LerRetorno({"consultaCadastro2Result", "nfeResultMsg", "consultaCadastro4Result"});
        FRetConsCad->Leitor.Arquivo = this->RetWS;
        FRetConsCad->LerXML();
        ExigirRetornoLido(FRetConsCad->ErroLeitura);
        Fversao = FRetConsCad->versao;
        FverAplic = FRetConsCad->verAplic;
        FcStat = FRetConsCad->cStat;
        FxMotivo = FRetConsCad->xMotivo;
        FDhCons = FRetConsCad->dhCons;
        FcUF = FRetConsCad->cUF;
        this->Msg = FxMotivo;
        return FcStat == 111 || FcStat == 112;
    }

    std::string MontarTextoLog() override {
        const TRetConsCad& retorno = *FRetConsCad;
        return TServico::FormatarTextoLog(
            "Versão Layout: %s \r\nVersão Aplicativo: %s \r\nStatus Código: %s \r\nStatus Descrição: %s \r\n"
            "UF: %s \r\nConsulta: %s \r\n",
            {retorno.versao, retorno.verAplic, std::to_string(retorno.cStat), retorno.xMotivo,
             CodigoUFParaSigla(retorno.cUF), FormatarDataHoraBR(retorno.dhCons)});
    }

    std::string FUF;

private:
    void DefinirIdentificador(std::string& Campo, const std::string& Valor) {
        if (!Valor.empty()) {
            FIE.clear();
            FCNPJ.clear();
            FCPF.clear();
        }
        Campo = Valor;
    }

    std::string FIE;
    std::string FCNPJ;
    std::string FCPF;
    std::string Fversao;
    std::string FverAplic;
    int FcStat = 0;
    std::string FxMotivo;
    int FcUF = 0;
    TDateTime FDhCons = 0;
    std::unique_ptr<TRetConsCad> FRetConsCad = std::make_unique<TRetConsCad>();
};
