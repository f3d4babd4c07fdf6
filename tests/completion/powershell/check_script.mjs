// Checks a generated PowerShell completion script with a PowerShell grammar,
// for machines where PowerShell itself cannot run.
// Usage: node check_script.mjs SCRIPT PROGRAM REQUEST
// Exits 0 when every check holds, 1 when one fails, 77 when the parser
// cannot be loaded.
import { readFileSync } from 'node:fs';

let Parser;
let PowerShell;
try {
  Parser = (await import('tree-sitter')).default;
  PowerShell = (await import('tree-sitter-powershell')).default;
} catch (error) {
  console.log(`tree-sitter for PowerShell cannot be loaded (${error.message}): skipping`);
  process.exit(77);
}

const [scriptPath, program, request] = process.argv.slice(2);
const source = readFileSync(scriptPath, 'utf8');
const parser = new Parser();
parser.setLanguage(PowerShell);

let failures = 0;
function check(name, holds, detail = '') {
  console.log(`${holds ? 'ok  ' : 'FAIL'} ${name}${holds || !detail ? '' : `\n  ${detail}`}`);
  if (!holds) failures += 1;
}

function* nodes(node) {
  yield node;
  for (const child of node.children) yield* nodes(child);
}

// The places where the grammar could not read the text.
function problems(text) {
  const found = [];
  for (const node of nodes(parser.parse(text).rootNode)) {
    if (node.type === 'ERROR' || node.isMissing) {
      const { row, column } = node.startPosition;
      const kind = node.isMissing ? `MISSING ${node.type}` : 'ERROR';
      found.push(`${kind} at ${row + 1}:${column + 1}: ${text.slice(node.startIndex, node.startIndex + 60)}`);
    }
  }
  return found;
}

const found = problems(source);
check('parses without ERROR or MISSING nodes', found.length === 0, found.join('\n  '));

// The grammar must see a fault when there is one, or the check above proves
// nothing: drop the brace that closes the completer block.
const lastBrace = source.lastIndexOf('}');
const broken = source.slice(0, lastBrace) + source.slice(lastBrace + 1);
check('a script with a brace missing does not parse', problems(broken).length > 0);

const tree = parser.parse(source);
const commands = [...nodes(tree.rootNode)].filter((n) => n.type === 'command');
const commandName = (n) => n.childForFieldName('command_name')?.text ?? '';
const identifier = program.replace(/[-:]/g, '_');
const blockVariable = `\${__${identifier}CompleterBlock}`;

const registrations = commands.filter((n) => commandName(n) === 'Register-ArgumentCompleter');
const registration = registrations[0]?.text.replace(/\s+/g, ' ') ?? '';
check('registered once, as a native completer, for the program, with the block variable',
  registrations.length === 1 &&
    registration === `Register-ArgumentCompleter -CommandName '${program}' -ScriptBlock ${blockVariable} -Native`,
  registration);

const assignments = [...nodes(tree.rootNode)].filter((n) => n.type === 'assignment_expression');
const blockAssignment = assignments.find((n) => n.text.startsWith(`[scriptblock]${blockVariable}`));
check('the block variable holds a script block',
  blockAssignment !== undefined && /^\[scriptblock\]\S+\s*=\s*\{/.test(blockAssignment.text));

const literals = [...nodes(tree.rootNode)]
  .filter((n) => n.type === 'string_literal')
  .map((n) => n.text);
const otherRequest = request === '__complete' ? '__completeNoDesc' : '__complete';
check(`asks with '${request}'`, literals.includes(`'${request}'`) && !literals.includes(`'${otherRequest}'`),
  `string literals naming a request: ${literals.filter((l) => l.includes('__complete')).join(', ')}`);

const activeHelp = `$env:${program.toUpperCase().replace(/[^A-Z0-9_]/g, '_')}_ACTIVE_HELP`;
const activeHelpOff = assignments.find((n) => n.text.replace(/\s+/g, ' ') === `${activeHelp} = 0`);
const call = commands.find((n) => n.text.startsWith('& $Program'));
check(`sets ${activeHelp} to 0 before running the program`,
  activeHelpOff !== undefined && call !== undefined && activeHelpOff.startIndex < call.startIndex);

// Nothing in the script may hand text to the parser again: that is how typed
// words like "$(touch PWNED)" would run.
const evaluators = commands
  .map(commandName)
  .filter((name) => /^(Invoke-Expression|iex|Invoke-Command|icm)$/i.test(name));
const evaluatorCalls = source.match(/\[scriptblock\]::Create|InvokeScript|ExpandString|NewScriptBlock/gi) ?? [];
check('runs no text as code', evaluators.length === 0 && evaluatorCalls.length === 0,
  [...evaluators, ...evaluatorCalls].join(', '));

const header = source.split('\n')[0];
check('header comment names the program, padded to 36 characters',
  header.startsWith(`# powershell completion for ${program.padEnd(36)} `), header);

process.exit(failures > 0 ? 1 : 0);
