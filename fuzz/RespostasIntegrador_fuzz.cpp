// The payment integrator's reply files on any bytes: the text decoding, the session number, the content, the
// reply head, the VFP-e reply readers and the masking of the log lines. Each reads the same input.
#include "fiscal/nfe/integrador/ROZuIntegrador.h"
#include "fiscal/nfe/integrador/ROZuIntegradorResposta.h"
#include "fiscal/nfe/integrador/pcnVFPe.h"
#include "fuzz/AlvoFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Dados, size_t Tamanho) {
    const std::string texto = nfe::TextoRespostaIntegrador(TextoDaEntrada(Dados, Tamanho));
    SemFalhaInesperada([&] { nfe::SessaoRespostaIntegrador(texto); });
    std::string erro;
    SemFalhaInesperada([&] { nfe::ConteudoRespostaIntegrador(texto, erro); });
    nfe::TIntegradorResposta cabecalho;
    SemFalhaInesperada([&] { cabecalho.LerResposta(texto); });
    nfe::TRespostaPagamento pagamento;
    SemFalhaInesperada([&] { pagamento.SetXML(texto); });
    nfe::TRespostaStatusPagamento status;
    SemFalhaInesperada([&] { status.SetXML(texto); });
    nfe::TRespostaVerificarStatusValidador validador;
    SemFalhaInesperada([&] { validador.SetXML(texto); });
    nfe::TRetornoRespostaFiscal fiscal;
    SemFalhaInesperada([&] { fiscal.SetXML(texto); });
    nfe::TEnviarPagamento pedido;
    SemFalhaInesperada([&] { pedido.SetAsXMLString(texto); });
    SemFalhaInesperada([&] { nfe::MascararSegredosIntegrador(texto); });
    return 0;
}
