#pragma once

#include <functional>
#include <string>

class QWidget;
class TConexaoBanco;
class TPrompterRoteiro;

// A delete of a window, as ExcluirAposFalhaDoEnlace runs it.
struct TExclusaoJanela {
    std::string Descricao;
    std::function<void()> Preparar;  // the rows put back, the window on the record to delete
    std::function<QWidget*()> Botao;
    std::string Confirmacao;                // empty: none is asked
    std::function<std::string()> Mostrado;  // what the window shows of the record
    std::string Alvo;
    std::function<std::string()> Guardado;  // what the server holds, as one text
    std::string Depois;                     // what it holds once the record alone is deleted
    std::string Recusa;                     // a part of the refusal naming the record
    bool AcrescimoDoDataSet = true;         // the failure ends as the dataset layer says whether it read the rows again
    std::function<void()> AntesDoBotao;     // a click before each on Botao (the navigator's "-" before "Aplicar")
};

// Exclusao, its COMMIT lost in turn as CommitsIncertos loses it (Conexao, the window's connection once prepared,
// through the relay): the window keeps showing the record; once the server answers, the clerk's next click is refused
// naming it when the first was stored, and deletes it when not. Either way the record alone goes. Clicks with the
// mouse.
void ExcluirAposFalhaDoEnlace(TPrompterRoteiro& Prompter, const std::function<TConexaoBanco&()>& Conexao,
                              const TExclusaoJanela& Exclusao);
