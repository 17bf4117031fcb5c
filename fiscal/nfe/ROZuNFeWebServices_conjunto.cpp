// The batch send of the NF-e: the service set's and the component's.

#include "fiscal/nfe/ROZuNFe.h"
#include "fiscal/nfe/ROZuNFeWebServices_recepcao.h"
#include "platform/rtl/TextUtil.h"

namespace nfe {

namespace {

constexpr int MaximoNFeLote = 50;
constexpr int LoteRecebido = 103;

}  // namespace

bool TWebServices::Envia(int64_t ALote, bool ASincrono, bool AZipado) {
    return Envia(std::to_string(ALote), ASincrono, AZipado);
}

bool TWebServices::Envia(const std::string& ALote, bool ASincrono, bool AZipado) {
    FEnviar->Clear();
    FRetorno->Clear();
    FEnviar->SetLote(ALote);
    FEnviar->Sincrono = ASincrono;
    FEnviar->Zipado = AZipado;

    if (!FEnviar->Executar()) {
        // A refusal the log hook handled ends the send here: there is nothing to poll. A failure of the call
        // itself went through the error exit already and left no reason of the authority.
        if (!FEnviar->Msg.empty()) FOwner.GerarException(FEnviar->Msg);
        return false;
    }
    // A synchronous batch comes back processed, its protocols applied during the reception.
    if (FEnviar->cStat() != LoteRecebido) return true;
    if (FEnviar->Recibo().empty()) {
        FOwner.GerarException("Lote recebido sem número de recibo: " + FEnviar->Msg);
        return false;
    }

    FRetorno->SetRecibo(FEnviar->Recibo());
    if (FRetorno->Executar()) return true;
    FOwner.GerarException(FRetorno->Msg);
    return false;
}

bool TROZuNFe::Enviar(int64_t ALote, bool Imprimir, bool Sincrono, bool Zipado) {
    return Enviar(std::to_string(ALote), Imprimir, Sincrono, Zipado);
}

bool TROZuNFe::Enviar(const std::string& ALote, bool Imprimir, bool Sincrono, bool Zipado) {
    FWebServices.Enviar().Clear();
    FWebServices.Retorno().Clear();

    const int quantidade = FNotasFiscais.Count();
    if (quantidade == 0) {
        GerarException("ERRO: Nenhuma NF-e adicionada ao Lote");
        return false;
    }
    if (quantidade > MaximoNFeLote) {
        GerarException("ERRO: Conjunto de NF-e transmitidas (máximo de " + std::to_string(MaximoNFeLote) +
                       " NF-e) excedido. Quantidade atual: " + std::to_string(quantidade));
        return false;
    }
    if (!LoteValido(Trim(ALote))) {
        GerarException(TextoLoteInvalido(Trim(ALote)));
        return false;
    }

    FNotasFiscais.Assinar();
    FNotasFiscais.Validar();

    const bool resultado = FWebServices.Envia(ALote, Sincrono, Zipado);
    if (Imprimir && FDANFE)
        for (NotaFiscal& nota : FNotasFiscais)
            if (nota.Confirmada()) nota.Imprimir();
    return resultado;
}

}  // namespace nfe
