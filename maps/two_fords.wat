<!-- Two Fords: the starting army of each player, in its capital. -->
<armies>
  <!-- player 1: men -->
  <army>
    <player>1</player>
    <x>2</x>
    <y>1</y>
    <unit><type>HUMANHERO</type><num>1</num></unit>
    <unit><type>SWORDSMAN</type><num>2</num></unit>
    <unit><type>ARCHER</type><num>2</num></unit>
    <unit><type>PIKEMAN</type><num>1</num></unit>
  </army>
  <!-- player 2: dark side -->
  <army>
    <player>2</player>
    <x>19</x>
    <y>13</y>
    <unit><type>ORC_COMMANDER</type><num>1</num><template><effectsets><effectset>zealot</effectset></effectsets></template></unit>
    <unit><type>ORC</type><num>2</num><template><effectsets><effectset>zealot</effectset></effectsets></template></unit>
    <unit><type>ORCARCHER</type><num>2</num><template><effectsets><effectset>zealot</effectset></effectsets></template></unit>
    <unit><type>ORC_PIKEMAN</type><num>1</num><template><effectsets><effectset>zealot</effectset></effectsets></template></unit>
  </army>
</armies>