#pragma once

// The messages of the payment integrator: the request frame every request uses (TMetodo, TConstrutor,
// TParametro), and the data of the four card-payment (VFP-e) requests and of their replies. The writers are in
// pcnVFPeW.h, the readers in pcnVFPeR.h.
//
// Frame: Integrador > Identificador/Valor (the session number) > Componente Nome=... > Metodo Nome=... >
// [Construtor > Parametros > Parametro (chaveAcessoValidador)] > Parametros > Parametro (Nome, Valor)... Nome and
// Valor are fields of 1 to 99 characters: a longer value is written whole and only adds an alert.

#include <string>

#include "fiscal/nfe/integrador/ROZuIntegradorResposta.h"
#include "fiscal/xml/pcnTipoCampo.h"
#include "platform/rtl/Variant.h"

class TGerador;

namespace nfe {

// The key of the integrator's own test validator: with it the sale total goes as text with a decimal comma.
inline constexpr const char* ChaveValidadorTeste = "7A0E4B61-D5F7-4E29-B834-0D96C7E5F21B";

// Opens the frame up to Metodo (and its Parametros when AdicionarParametros) and closes it again.
class TMetodo {
public:
    explicit TMetodo(TGerador& AGerador) : FGerador(AGerador) {}
    bool AdicionarParametros = true;
    void GerarMetodo(int Valor, const std::string& Componente, const std::string& Metodo);
    void FinalizarMetodo();

private:
    TGerador& FGerador;
};

// Construtor > Parametros > one Parametro.
class TConstrutor {
public:
    explicit TConstrutor(TGerador& AGerador) : FGerador(AGerador) {}
    void GerarConstructor(const std::string& Nome, const std::string& Valor);

private:
    TGerador& FGerador;
};

// One Parametro with its Nome and Valor. Valor in the form of Tipo: tcStr (escaped and filtered by the writer's
// options, unless ParseTextoXML is false), tcInt, tcDe2 (point) or tcBoolStr ("true"/"false").
class TParametro {
public:
    explicit TParametro(TGerador& AGerador) : FGerador(AGerador) {}
    void GerarParametro(const std::string& Nome, const TVariant& Valor, TpcnTipoCampo Tipo = tcStr,
                        bool ParseTextoXML = true);

private:
    TGerador& FGerador;
};

// Requests, cleared at creation. Identificador is set by the integrator client to the session number before the request
// is written.

class TEnviarPagamento {
public:
    TEnviarPagamento() { Clear(); }
    int Identificador = 0;
    std::string ChaveAcessoValidador, ChaveRequisicao, Estabelecimento, SerialPOS, CNPJ;
    double IcmsBase = 0, ValorTotalVenda = 0;
    bool HabilitarMultiplosPagamentos = false, HabilitarControleAntiFraude = false;
    std::string CodigoMoeda;
    bool EmitirCupomNFCE = false;
    std::string OrigemPagamento;

    // Identificador, the five texts and the two amounts; the switches, CodigoMoeda and OrigemPagamento stay.
    void Clear();
    std::string AsXMLString() const;
    // Reads the named elements of a request back (TEnviarPagamentoR).
    void SetAsXMLString(const std::string& Texto);
};

class TStatusPagamento {
public:
    int Identificador = 0;
    std::string ChaveAcessoValidador, CodigoAutorizacao, Bin, DonoCartao, DataExpiracao, InstituicaoFinanceira;
    int Parcelas = 0;
    std::string CodigoPagamento;
    double ValorPagamento = 0;
    int IDFila = 0;
    std::string Tipo;
    int UltimosQuatroDigitos = 0;

    void Clear() { *this = TStatusPagamento(); }
    std::string AsXMLString() const;
};

class TVerificarStatusValidador {
public:
    int Identificador = 0;
    std::string ChaveAcessoValidador;
    int IDFila = 0;
    std::string CNPJ;

    void Clear() { *this = TVerificarStatusValidador(); }
    std::string AsXMLString() const;
};

class TRespostaFiscal {
public:
    int Identificador = 0;
    std::string ChaveAcessoValidador;
    int IDFila = 0;
    std::string ChaveAcesso, Nsu, NumerodeAprovacao, Bandeira, Adquirente, CNPJ, ImpressaoFiscal, NumeroDocumento;

    void Clear() { *this = TRespostaFiscal(); }
    std::string AsXMLString() const;
};

// Replies. SetXML (AsXMLString) keeps the text and reads it with the reader of the class.

class TRespostaPagamento {
public:
    TIntegradorResposta IntegradorResposta;
    int IDPagamento = 0;
    std::string Mensagem, StatusPagamento;
    std::string Retorno;

    void Clear();
    const std::string& XML() const { return FXML; }
    void SetXML(const std::string& Texto);

private:
    std::string FXML;
};

class TRespostaStatusPagamento {
public:
    TIntegradorResposta IntegradorResposta;
    std::string Retorno;

    void Clear();
    const std::string& XML() const { return FXML; }
    void SetXML(const std::string& Texto);

private:
    std::string FXML;
};

class TRespostaVerificarStatusValidador {
public:
    TIntegradorResposta IntegradorResposta;
    std::string CodigoAutorizacao, Bin, DonoCartao, DataExpiracao, InstituicaoFinanceira;
    int Parcelas = 0, UltimosQuatroDigitos = 0;
    std::string CodigoPagamento;
    double ValorPagamento = 0;
    int IDFila = 0;
    std::string Tipo, Retorno;

    // Everything but XML.
    void Clear();
    const std::string& XML() const { return FXML; }
    void SetXML(const std::string& Texto);

private:
    std::string FXML;
};

class TRetornoRespostaFiscal {
public:
    TIntegradorResposta IntegradorResposta;
    std::string IdRespostaFiscal;

    void Clear();
    const std::string& XML() const { return FXML; }
    void SetXML(const std::string& Texto);

private:
    std::string FXML;
};

}  // namespace nfe
